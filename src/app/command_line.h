#pragma once
// The program's own options. Without any, the tool starts as it always does.
//   --demo [kind]      attach a simulated terminal (kind as the simulator takes it, default th)
//                      on COM200
//   --screenshot PATH  save a picture of the main window a moment after start, then quit
//   --whole-screen     the picture shows the whole screen, window manager's frames included
//   --file-dialog      show the firmware file dialog ("打开") before the picture is taken
//   --lang en|zh       the interface's language, whatever the locale says
//   --version          print the program's version and exit
//   --monitor          open the traffic monitor; with --demo, also open COM200 and talk to the
//                      terminal, and the picture (taken later) shows the monitor
#include <QString>
#include <QStringList>

namespace tarnwick {

struct CommandLine {
  bool demo = false;
  QString demoKind = "th";
  QString screenshotPath;  // empty: no screenshot
  bool wholeScreen = false;
  bool fileDialog = false;
  QString language;  // "en", "zh", or empty: the locale decides
  bool version = false;
  QString error;  // an option the program cannot follow; empty when all is well
  bool monitor = false;
};

CommandLine ParseCommandLine(const QStringList& arguments);

}  // namespace tarnwick

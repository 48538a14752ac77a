#pragma once
// The program's own options. Without any, the tool starts as it always does.
//   --demo [kind]      attach a simulated terminal (kind as the simulator takes it, default th)
//                      on COM200
//   --screenshot PATH  save a picture of the main window a moment after start, then quit
#include <QString>
#include <QStringList>

namespace tarnwick {

struct CommandLine {
  bool demo = false;
  QString demoKind = "th";
  QString screenshotPath;  // empty: no screenshot
};

CommandLine ParseCommandLine(const QStringList& arguments);

}  // namespace tarnwick

#pragma once
// The program's own options (UsageText() lists them). Without any, the tool starts as it
// always does.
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
  bool help = false;  // print the options and exit, without a display
  QString error;      // an option the program cannot follow; empty when all is well
  bool monitor = false;
};

CommandLine ParseCommandLine(const QStringList& arguments);

// What --help prints.
QString UsageText();

}  // namespace tarnwick

/*
 * Turns the argument list into a CommandLine in a single pass from left to right. An option that
 * takes a value looks one argument ahead and, if a value is there, steps over it so that it is not
 * read as an option itself. Problems are returned as text in the error field; nothing here prints
 * or exits.
 */
#include "command_line.h"

namespace tarnwick {

CommandLine ParseCommandLine(const QStringList& arguments) {
  CommandLine out;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& arg = arguments[i];
    // A following argument counts as a value unless it starts with "--": "--demo smoke" sets the
    // kind, while "--demo --monitor" leaves it at "th" and still turns the monitor on.
    const bool hasValue = i + 1 < arguments.size() && !arguments[i + 1].startsWith("--");
    if (arg == "--demo") {
      out.demo = true;
      if (hasValue) out.demoKind = arguments[++i];
    } else if (arg == "--screenshot" && hasValue) {
      out.screenshotPath = arguments[++i];
    } else if (arg == "--whole-screen") {
      out.wholeScreen = true;
    } else if (arg == "--file-dialog") {
      out.fileDialog = true;
    } else if (arg == "--version") {
      out.version = true;
    } else if (arg == "--help" || arg == "-h") {
      out.help = true;
    } else if (arg == "--lang") {
      // With no value the string stays empty and ends in the error branch, the same as an unknown
      // language.
      const QString value = hasValue ? arguments[++i] : QString();
      if (value == "en" || value == "zh") {
        out.language = value;
      } else {
        out.error = QStringLiteral("--lang takes en or zh");
      }
    } else if (arg == "--monitor") {
      out.monitor = true;
    }
  }
  return out;
}

QString UsageText() {
  return QStringLiteral(
      "Usage: tarnwick [options]\n"
      "Configures and tests wireless sensor terminals on a serial port.\n"
      "\n"
      "  --demo [kind]      attach a simulated terminal on COM200 (th, smoke, angle, level,\n"
      "                     vibration; default th)\n"
      "  --monitor          open the traffic monitor; with --demo also open COM200 and talk to\n"
      "                     the terminal\n"
      "  --lang en|zh       the interface's language, whatever the locale says\n"
      "  --screenshot PATH  save a picture of the main window a moment after start, then quit\n"
      "  --whole-screen     the picture shows the whole screen\n"
      "  --file-dialog      show the firmware file dialog before the picture is taken\n"
      "  --version          print the program's version and exit\n"
      "  -h, --help         print these options and exit\n"
      "\n"
      "The command-line program tarnwick-cli does the same work without a window.\n");
}

}  // namespace tarnwick

#include "command_line.h"

namespace tarnwick {

CommandLine ParseCommandLine(const QStringList& arguments) {
  CommandLine out;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& arg = arguments[i];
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
    } else if (arg == "--lang") {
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

}  // namespace tarnwick

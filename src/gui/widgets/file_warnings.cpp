/*
 * Renders core warnings through CoreText, either as a log line pairing the translated text with
 * the core's own, or as one block.
 */
#include "widgets/file_warnings.h"

#include <QStringList>

#include "widgets/core_text.h"

namespace tarnwick {

LogText WarningLogLine(const CoreMessage& warning) {
  return LogText{QStringLiteral(">") + CoreText(std::vector<CoreMessage>{warning}),
                 QStringLiteral(">") + QString::fromStdString(warning.Text())};
}

QString WarningsText(const std::vector<CoreMessage>& warnings) {
  QStringList lines;
  for (const CoreMessage& warning : warnings) lines << CoreText(std::vector<CoreMessage>{warning});
  // Line breaks go between warnings, not after the last.
  return lines.join(QLatin1Char('\n'));
}

}  // namespace tarnwick

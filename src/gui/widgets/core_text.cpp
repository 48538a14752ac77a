#include "widgets/core_text.h"

#include <string>

namespace tarnwick {

QString CoreText(std::string_view text) {
  return QCoreApplication::translate("core", std::string(text).c_str());
}

QString CoreText(const CoreMessage& message) {
  // The translated format is filled in one pass, so that data holding "%2" stays as it is
  // (QString::arg would fill it in turn).
  const QByteArray format = CoreText(message.format).toUtf8();
  QString out;
  ForEachPiece(std::string_view(format.constData(), static_cast<std::size_t>(format.size())),
               [&](std::string_view text, int n) {
                 if (n == 0) {
                   out += QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
                 } else if (static_cast<std::size_t>(n) <= message.args.size()) {
                   const CoreArg& arg = message.args[static_cast<std::size_t>(n) - 1];
                   out += arg.Words() ? CoreText(*arg.Words()) : QString::fromStdString(arg.data);
                 }
               });
  if (const qsizetype end = out.indexOf(QLatin1Char('\n')); message.firstLine && end >= 0) {
    out.truncate(end);
  }
  return out;
}

QString CoreText(const std::vector<CoreMessage>& phrases) {
  QString out;
  for (const CoreMessage& phrase : phrases) out += CoreText(phrase);
  return out;
}

}  // namespace tarnwick

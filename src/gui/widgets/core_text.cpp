#include "widgets/core_text.h"

#include <QCoreApplication>
#include <QStringList>
#include <array>
#include <optional>
#include <string_view>

#include "profile/profile_texts.h"
#include "results/results_failure.h"
#include "station/failure_reason.h"
#include "text/core_message.h"
#include "upgrade/upgrade_texts.h"

namespace tarnwick {

namespace {

// Every core format with data inside, and which of its arguments are core texts themselves (bit
// N-1 for %N); the others are data (paths, versions, keys, the system's words) and stay as they
// are. A format that is a special case of another comes first.
struct KnownFormat {
  std::string_view format;
  unsigned coreArgs = 0;
};
constexpr std::array kFormats{
    KnownFormat{kOpenFailedFormat},
    KnownFormat{kImageChangedFormat},
    KnownFormat{kReadFailedFormat},
    KnownFormat{kEmptyImageFormat},
    KnownFormat{kOversizeImageFormat},
    KnownFormat{kBlockWhereFormat},
    KnownFormat{kNotConfirmedFormat},
    KnownFormat{kNoReplyFormat, 0b1},
    KnownFormat{kPortLostFormat, 0b1},
    KnownFormat{kFreshModeNeededFormat, 0b1},
    KnownFormat{kEarlyVerdictLogFormat, 0b1},
    KnownFormat{kVersionMismatchFormat},
    KnownFormat{kResultsRecordFailedFormat},
    KnownFormat{kProfileKeyDefaultedFormat},
    KnownFormat{kProfileKeyMissingFormat},
    KnownFormat{kProfileWrongTypeFormat, 0b10},
    KnownFormat{kProfileUnknownKeyFormat},
    KnownFormat{kProfileUnknownKindFormat},
    KnownFormat{kProfileOtherKindFormat},
    KnownFormat{kProfileFormatVersionFormat},
    KnownFormat{kProfileSaveFailedFormat},
    KnownFormat{kProfileUnreadableFormat},
    KnownFormat{kUnitListQuotesFormat},
    KnownFormat{kUnitListUnknownColumnFormat},
    KnownFormat{kUnitListRepeatedColumnFormat},
    KnownFormat{kUnitListValueCountFormat},
    KnownFormat{kUnitListUnreadableFormat},
    KnownFormat{kUnitListShortRowFormat},
};

QString Translated(std::string_view text) {
  return QCoreApplication::translate("core", std::string(text).c_str());
}

QString FirstLine(const QString& text) {
  return text.left(text.indexOf(QLatin1Char('\n')));
}

// Each %N of the format replaced by args[N-1] in one pass, so that data holding "%2" stays as
// it is (QString::arg would fill it in turn).
QString Filled(const QString& format, const QStringList& args) {
  QString out;
  for (qsizetype i = 0; i < format.size(); ++i) {
    const QChar digit = i + 1 < format.size() ? format[i + 1] : QChar();
    if (format[i] == QLatin1Char('%') && digit >= QLatin1Char('1') && digit <= QLatin1Char('9')) {
      const qsizetype n = digit.unicode() - '1';
      if (n < args.size()) out += args[n];
      ++i;
      continue;
    }
    out += format[i];
  }
  return out;
}

// The format and its data in the interface language; `firstLineOnly` matches the format's
// first line alone, as a log line carries it.
std::optional<QString> Composed(std::string_view text, bool firstLineOnly) {
  std::array<std::string_view, kFormats.size()> formats{};
  for (std::size_t i = 0; i < kFormats.size(); ++i) {
    const std::string_view format = kFormats[i].format;
    formats[i] = firstLineOnly ? format.substr(0, format.find('\n')) : format;
  }
  const auto matched = MatchCoreMessage(text, formats);
  if (!matched) return std::nullopt;
  std::size_t i = 0;
  while (formats[i].data() != matched->format.data()) ++i;
  QStringList args;
  for (std::size_t n = 0; n < matched->args.size(); ++n) {
    const std::string& arg = matched->args[n];
    args << ((kFormats[i].coreArgs >> n) & 1U ? CoreText(arg) : QString::fromStdString(arg));
  }
  const QString out = Filled(Translated(kFormats[i].format), args);
  return firstLineOnly ? FirstLine(out) : out;
}

}  // namespace

QString CoreText(const std::string& text) {
  const QString direct = Translated(text);
  if (direct != QString::fromStdString(text)) return direct;
  if (auto composed = Composed(text, false)) return *composed;
  if (text.starts_with('>') && text.size() > 1) return QLatin1Char('>') + CoreText(text.substr(1));
  if (text.find('\n') == std::string::npos) {
    if (auto composed = Composed(text, true)) return *composed;
  }
  return direct;
}

QString CoreText(const std::vector<CoreMessage>& phrases) {
  QString out;
  for (const CoreMessage& phrase : phrases) {
    QStringList args;
    for (const std::string& arg : phrase.args) args << QString::fromStdString(arg);
    out += Filled(Translated(phrase.format), args);
  }
  return out;
}

}  // namespace tarnwick

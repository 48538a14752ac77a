/*
 * Turns the texts and ticks of a StationChoice into a StationRequest, or into one translated line
 * naming the first thing wrong. ReadStationChoice() starts from what ReadStationProfile() returns,
 * then adds the address, the flags and the optional unit list. Files are read on each call, so a
 * request carries their contents rather than their paths.
 */
#include "widgets/station_request.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <limits>

#include "base/outside_file.h"
#include "profile/profile_json.h"
#include "profile/profile_texts.h"
#include "text/number_text.h"
#include "text/outside_file_text.h"
#include "widgets/core_text.h"

namespace tarnwick {

namespace {

// Free functions have no tr() of their own, so the translation context is named here.
QString Translated(const char* text) {
  return QCoreApplication::translate("tarnwick::StationRequest", text);
}

QString Sha256(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

}  // namespace

Result<StationRequest, QString> ReadStationProfile(TerminalKind kind, const QString& path) {
  if (path.isEmpty()) return Translated(kNoProfileChosenText);
  // The same checks as any profile read: a FIFO or a huge file chosen by mistake is refused.
  const std::string fileName = QFile::encodeName(path).toStdString();
  auto read = ReadOutsideFile(fileName, kMaxProfileFileBytes);
  if (!read.ok()) {
    return CoreText(OutsideFileMessage(kProfileUnreadableFormat, fileName, read.error()));
  }
  const QByteArray bytes = QByteArray::fromStdString(read.value());
  auto profile = ProfileFromJson(read.value(), kind);
  if (!profile.ok()) return CoreText(profile.error().message);

  StationRequest request;
  request.kind = kind;
  request.profile = profile.value().profile;
  request.warnings = profile.value().warnings;
  request.profileName = QFileInfo(path).fileName();
  // The hash covers the file's bytes, not the parsed settings: a profile that is merely indented
  // differently gets another hash.
  request.profileHash = Sha256(bytes);
  return request;
}

Result<StationRequest, QString> ReadStationChoice(const StationChoice& choice) {
  auto read = ReadStationProfile(choice.kind, choice.profilePath);
  if (!read.ok()) return read;
  StationRequest request = std::move(read).value();

  // The bounds make the narrowing below lossless: 2147483647 fits, 2147483648 is refused.
  const auto first = ParseWholeNumber(choice.firstNodeAddress.toStdString(),
                                      std::numeric_limits<std::int32_t>::min(),
                                      std::numeric_limits<std::int32_t>::max());
  if (!first.ok()) return Translated(kBadFirstAddressText);
  request.firstNodeAddress = static_cast<std::int32_t>(first.value());
  request.countUp = choice.countUp;
  request.reuseAddresses = choice.reuseAddresses;

  // Without a list, units and unitListHash keep their initial values.
  if (!choice.unitListPath.isEmpty()) {
    auto units = UnitList::Load(QFile::encodeName(choice.unitListPath).toStdString(), choice.kind);
    if (!units.ok()) return CoreText(units.error().message);
    // The list's rows are used once across runs: the results know it by its bytes.
    QFile list(choice.unitListPath);
    if (!list.open(QIODevice::ReadOnly)) return Translated(kUnitListUnreadableText);
    request.unitListHash = Sha256(list.readAll());
    // `lines` refers into `units`, so the warnings are copied before the list is moved into the
    // request. They follow the profile's own.
    const std::vector<CoreMessage>& lines = units.value().Warnings();
    request.warnings.insert(request.warnings.end(), lines.begin(), lines.end());
    request.units = std::move(units).value();
  }
  return request;
}

}  // namespace tarnwick

#include "pages/page_settings.h"

#include <QSettings>
#include <QStringList>
#include <optional>
#include <string>

namespace tarnwick {
namespace {

std::optional<std::string> TextOf(const QSettings& settings, const char* key) {
  const QVariant value = settings.value(QString::fromLatin1(key));
  if (!value.isValid()) return std::nullopt;
  return value.toString().toStdString();
}

}  // namespace

std::unique_ptr<QSettings> OpenProgramSettings() {
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                     QStringLiteral("Tarnwick"), QStringLiteral("tarnwick"));
}

GuardValues GuardValuesFrom(const QSettings& settings) {
  const std::optional<std::string> upgrade = TextOf(settings, kUpgradeGuardKey);
  const std::optional<std::string> test = TextOf(settings, kTestGuardKey);
  std::optional<std::string_view> upgrade_view;
  std::optional<std::string_view> test_view;
  if (upgrade) upgrade_view = *upgrade;
  if (test) test_view = *test;
  return GuardValuesFromSettings(upgrade_view, test_view);
}

GuardValues LoadGuardValues() {
  return GuardValuesFrom(*OpenProgramSettings());
}

std::optional<std::array<std::uint8_t, 4>> ParseIpv4(const QString& text) {
  const QStringList parts = text.trimmed().split(QLatin1Char('.'));
  if (parts.size() != 4) return std::nullopt;
  std::array<std::uint8_t, 4> out{};
  for (qsizetype i = 0; i < 4; ++i) {
    const QString& part = parts[i];
    if (part.isEmpty() || part.size() > 3) return std::nullopt;
    for (QChar c : part) {
      if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    }
    const int value = part.toInt();
    if (value > 255) return std::nullopt;
    out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value);
  }
  return out;
}

std::array<std::uint8_t, 4> LoadServerAddress(const char* key,
                                              std::array<std::uint8_t, 4> fallback) {
  const QVariant value = OpenProgramSettings()->value(QString::fromLatin1(key));
  if (!value.isValid()) return fallback;
  return ParseIpv4(value.toString()).value_or(fallback);
}

QString LoadSettingText(const QString& key, const QString& fallback) {
  return OpenProgramSettings()->value(key, fallback).toString();
}

}  // namespace tarnwick

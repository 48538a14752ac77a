#include "pages/page_settings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <optional>
#include <string>

#include "link/config_folder.h"

namespace tarnwick {
namespace {

std::optional<std::string> TextOf(const QSettings& settings, const char* key) {
  const QVariant value = settings.value(QString::fromLatin1(key));
  if (!value.isValid()) return std::nullopt;
  return value.toString().toStdString();
}

bool Exists(const QString& path) {
  // A dangling link is there too: it is reported rather than passed over for the old file.
  const QFileInfo info(path);
  return info.exists() || info.isSymLink();
}

}  // namespace

ProgramSettingsFile FindProgramSettings() {
  const QString root = QString::fromStdString(ConfigRoot());
  if (root.isEmpty()) return {};
  const QString current = root + QStringLiteral("/tarnwick/tarnwick.ini");
  const QString old = root + QStringLiteral("/Tarnwick/tarnwick.ini");
  ProgramSettingsFile file;
  file.path = !Exists(current) && Exists(old) ? old : current;
  // Reading a pipe or a device would block start-up, and a folder holds no settings. A link
  // that leads nowhere reads as a missing file.
  const QFileInfo info(file.path);
  file.usable = !info.exists() || info.isFile();
  return file;
}

QString ProgramSettingsWarning() {
  const ProgramSettingsFile file = FindProgramSettings();
  if (file.usable) return {};
  return QCoreApplication::translate("tarnwick::AppSettings",
                                     ">设置文件%1不是普通文件,已忽略,使用默认设置!")
      .arg(file.path);
}

std::unique_ptr<QSettings> OpenProgramSettings() {
  const ProgramSettingsFile file = FindProgramSettings();
  // An empty file name gives settings with no keys: every value keeps its default.
  return std::make_unique<QSettings>(file.usable ? file.path : QString(), QSettings::IniFormat);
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

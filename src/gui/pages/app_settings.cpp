#include "pages/app_settings.h"

#include <QCoreApplication>
#include <QSettings>
#include <optional>

#include "dialogs/firmware_dialog.h"
#include "pages/page_settings.h"

namespace tarnwick {
namespace {

QString RefusedText(const char* key, const QString& value, const QString& fallback) {
  return QCoreApplication::translate("tarnwick::AppSettings", ">设置%1的值\"%2\"无效,使用默认值%3")
      .arg(QString::fromLatin1(key), value, fallback);
}

std::chrono::milliseconds TimeoutOf(const QSettings& settings, const char* key,
                                    std::chrono::milliseconds fallback, QStringList* warnings) {
  const QVariant value = settings.value(QString::fromLatin1(key));
  if (!value.isValid()) return fallback;
  const QString text = value.toString().trimmed();
  bool ok = false;
  const qlonglong ms = text.toLongLong(&ok);
  if (ok && ms >= kMinReplyTimeout.count() && ms <= kMaxReplyTimeout.count()) {
    return std::chrono::milliseconds(ms);
  }
  if (warnings) {
    *warnings << RefusedText(key, value.toString(), QString::number(fallback.count())) +
                     QCoreApplication::translate("tarnwick::AppSettings", "(允许%1~%2毫秒)")
                         .arg(kMinReplyTimeout.count())
                         .arg(kMaxReplyTimeout.count());
  }
  return fallback;
}

std::optional<bool> ParseBool(const QString& text) {
  const QString t = text.trimmed().toLower();
  if (t == "true" || t == "1" || t == "yes" || t == "on") return true;
  if (t == "false" || t == "0" || t == "no" || t == "off") return false;
  return std::nullopt;
}

bool SwitchOf(const QSettings& settings, const char* key, bool fallback, QStringList* warnings) {
  const QVariant value = settings.value(QString::fromLatin1(key));
  if (!value.isValid()) return fallback;
  if (const std::optional<bool> parsed = ParseBool(value.toString())) return *parsed;
  if (warnings) {
    *warnings << RefusedText(key, value.toString(), QLatin1String(fallback ? "true" : "false")) +
                     QCoreApplication::translate("tarnwick::AppSettings", "(允许true或false)");
  }
  return fallback;
}

}  // namespace

AppSettings AppSettingsFrom(const QSettings& settings, QStringList* warnings) {
  const AppSettings defaults;
  AppSettings out;
  out.linkReplyTimeout =
      TimeoutOf(settings, kLinkReplyTimeoutKey, defaults.linkReplyTimeout, warnings);
  out.upgradeReplyTimeout =
      TimeoutOf(settings, kUpgradeReplyTimeoutKey, defaults.upgradeReplyTimeout, warnings);
  out.checkFinalResult =
      SwitchOf(settings, kCheckFinalResultKey, defaults.checkFinalResult, warnings);
  return out;
}

AppSettings LoadAppSettings(QStringList* warnings) {
  return AppSettingsFrom(*OpenProgramSettings(), warnings);
}

void ApplyUpgradeSettings(FirmwareDialog& dialog, const AppSettings& settings) {
  dialog.SetReplyTimeout(settings.upgradeReplyTimeout);
  dialog.SetCheckFinalResult(settings.checkFinalResult);
}

}  // namespace tarnwick

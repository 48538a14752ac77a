#include "journal_settings.h"

#include <QCoreApplication>
#include <QSettings>

#include "pages/page_settings.h"
#include "results/data_folder.h"

namespace tarnwick {
namespace {

int NumberOf(const QSettings& settings, const char* key, int fallback, int lowest, int highest,
             QStringList* warnings) {
  const QVariant value = settings.value(QString::fromLatin1(key));
  if (!value.isValid()) return fallback;
  bool ok = false;
  const int number = value.toString().trimmed().toInt(&ok);
  if (ok && number >= lowest && number <= highest) return number;
  if (warnings) {
    *warnings << QCoreApplication::translate("JournalSettings",
                                             ">设置%1的值\"%2\"无效,使用默认值%3(允许%4~%5)")
                     .arg(QString::fromLatin1(key), value.toString())
                     .arg(fallback)
                     .arg(lowest)
                     .arg(highest);
  }
  return fallback;
}

}  // namespace

JournalSettings JournalSettingsFrom(const QSettings& settings, QStringList* warnings) {
  constexpr std::uintmax_t kMegabyte = 1'000'000;
  const JournalSettings defaults;
  JournalSettings out;
  const QString variable = qEnvironmentVariable(kJournalFolderVariable);
  const QString setting = settings.value(QString::fromLatin1(kJournalFolderKey)).toString();
  if (!variable.isEmpty()) {
    out.folder = variable.toStdString();
  } else if (!setting.trimmed().isEmpty()) {
    out.folder = setting.trimmed().toStdString();
  } else if (const std::string data = DataFolder(); !data.empty()) {
    out.folder = std::filesystem::path(data) / "journal";
  }
  out.keepDays = NumberOf(settings, kJournalKeepDaysKey, defaults.keepDays, 1, 3650, warnings);
  out.maxFileBytes =
      kMegabyte * static_cast<std::uintmax_t>(NumberOf(
                      settings, kJournalMaxFileMbKey,
                      static_cast<int>(defaults.maxFileBytes / kMegabyte), 1, 1024, warnings));
  return out;
}

JournalSettings LoadJournalSettings(QStringList* warnings) {
  return JournalSettingsFrom(*OpenProgramSettings(), warnings);
}

}  // namespace tarnwick

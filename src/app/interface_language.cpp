/*
 * Settles which language the window uses and installs the matching translators. The option and the
 * locale name go into ChooseInterfaceLanguage, and its result goes to InstallInterfaceLanguage,
 * which uses LocaleOf for Qt's own texts.
 */
#include "interface_language.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTranslator>

#include "qt_translations.h"

namespace tarnwick {

InterfaceLanguage ChooseInterfaceLanguage(const QString& option, const QString& localeName) {
  // Matched exactly; any other value, such as "EN", falls through to the locale.
  if (option == "en") return InterfaceLanguage::English;
  if (option == "zh") return InterfaceLanguage::Chinese;
  // "en", "en_US.UTF-8", "en_GB@euro": the language is what comes before the first _ . or @.
  const QString language = localeName.section(QRegularExpression("[_.@]"), 0, 0).toLower();
  // "en_US.UTF-8" gives "en" and English, while "C.UTF-8" gives "c" and an empty name gives "",
  // both Chinese.
  return language == "en" ? InterfaceLanguage::English : InterfaceLanguage::Chinese;
}

QString MessagesLocaleName() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const QString value = qEnvironmentVariable(name);
    // A variable set to an empty string counts as unset, so the next one is tried.
    if (!value.isEmpty()) return value;
  }
  return {};
}

QLocale LocaleOf(InterfaceLanguage language) {
  return language == InterfaceLanguage::English ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                : QLocale(QLocale::Chinese, QLocale::China);
}

void InstallInterfaceLanguage(QCoreApplication& app, InterfaceLanguage language) {
  // The source texts are Chinese: Chinese needs only Qt's own texts translated.
  if (language == InterfaceLanguage::English) {
    const QDir folder(QStringLiteral(":/i18n"));
    for (const QString& file : folder.entryList({QStringLiteral("tarnwick_*_en.qm")})) {
      // installTranslator does not take ownership; the application as parent keeps the translator
      // alive as long as it is in use.
      auto* translator = new QTranslator(&app);
      if (translator->load(folder.filePath(file))) {
        QCoreApplication::installTranslator(translator);
      } else {
        delete translator;
      }
    }
  }
  InstallQtTranslations(app, LocaleOf(language));
}

}  // namespace tarnwick

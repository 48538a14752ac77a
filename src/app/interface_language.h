#pragma once
// The language the window speaks: Chinese, the tool's own, or English. Only what the window
// shows changes; files the tool writes keep their Chinese texts.
#include <QLocale>
#include <QString>

class QCoreApplication;

namespace tarnwick {

enum class InterfaceLanguage { Chinese, English };

// `option` is the value of --lang ("en", "zh", or empty); `localeName` the locale the user's
// messages are in (see MessagesLocaleName). English only when asked for, or when the locale's
// language is English; the C/POSIX locale and every other language give Chinese.
InterfaceLanguage ChooseInterfaceLanguage(const QString& option, const QString& localeName);

// The locale the C library takes for messages: LC_ALL, else LC_MESSAGES, else LANG.
QString MessagesLocaleName();

QLocale LocaleOf(InterfaceLanguage language);

// Installs the window's translations (every tarnwick_*_en.qm among the resources, for English)
// and Qt's own texts in the same language into `app`.
void InstallInterfaceLanguage(QCoreApplication& app, InterfaceLanguage language);

}  // namespace tarnwick

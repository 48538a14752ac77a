#pragma once
// Qt's own texts (file dialogs, standard buttons, "Show Details...", system error texts) in the
// interface's language, from the translation files the distribution installs with Qt.
#include <QLocale>

class QCoreApplication;

namespace tarnwick {

// Installs Qt's translations for `locale` into `app` (the translator lives as long as app).
// False when the distribution's file is missing: Qt's texts then stay English.
bool InstallQtTranslations(QCoreApplication& app, const QLocale& locale);

}  // namespace tarnwick

#include "application.h"

#include <clocale>

#include "decode/effects.h"
#include "fonts.h"
#include "icons.h"
#include "journal_links.h"
#include "journal_settings.h"
#include "journal_writer.h"
#include "main_view.h"
#include "main_window.h"
#include "session.h"

namespace tarnwick {

Application::Application(int& argc, char** argv, InterfaceLanguage language)
    : QApplication(argc, argv) {
  // QApplication takes the user's locale for the C library too; the decoder formats numbers
  // with printf and the terminals' texts must read "3.6v", not "3,6v", whatever the locale.
  std::setlocale(LC_NUMERIC, "C");
  // One lower-case name for everything the program keeps under ~/.config.
  setApplicationName("tarnwick");
  setOrganizationName("tarnwick");
  setWindowIcon(icons::Program());
  // A blinking caret wakes the window twice a second for as long as an edit has the focus (the
  // log has it from the start); a steady one, as accessibility settings offer, lets an idle
  // tool sleep.
  setCursorFlashTime(0);
  InstallFonts();
  InstallInterfaceLanguage(*this, language);
}

Application::~Application() {
  // The frame is closed by now. The port is closed before the windows are destroyed, so its
  // receive thread can no longer report to them; the session itself goes last.
  if (session_) session_->Close();
  window_.reset();
  session_.reset();
  journal_.reset();  // writes what is left
}

bool Application::Start() {
  QStringList warnings;
  settings_ = LoadAppSettings(&warnings);
  const JournalSettings journalSettings = JournalSettingsOf(settings_);
  // A window holds its session: the old window goes before the session it uses.
  window_.reset();
  session_ = std::make_unique<Session>();
  window_ = std::make_unique<MainWindow>(*session_);
  journal_ = std::make_unique<JournalWriter>(journalSettings);
  LinkJournal(*journal_, *window_);
  window_->View()->ApplySettings(settings_);
  for (const QString& line : warnings) window_->View()->Log(LogSeverity::Error, line);
  window_->show();
  return true;
}

}  // namespace tarnwick

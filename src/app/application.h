#pragma once
// The application: fonts, identity, Qt's texts in the interface's language, the settings, the
// session with the terminal, the main window and the journal.
#include <QApplication>
#include <memory>

#include "interface_language.h"
#include "pages/app_settings.h"

namespace tarnwick {

class JournalWriter;
class MainWindow;
class Session;

class Application : public QApplication {
  Q_OBJECT
 public:
  // Chinese unless told otherwise, whatever the locale: tests rely on it.
  Application(int& argc, char** argv, InterfaceLanguage language = InterfaceLanguage::Chinese);
  ~Application() override;

  // Reads the settings, creates the session and the main window and shows the window. What was
  // wrong with the settings file is said in red on the log page.
  bool Start();

  const AppSettings& Settings() const { return settings_; }

  MainWindow* Window() const { return window_.get(); }
  Session* TheSession() const { return session_.get(); }
  JournalWriter* Journal() const { return journal_.get(); }

 private:
  AppSettings settings_;
  std::unique_ptr<Session> session_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<JournalWriter> journal_;
};

}  // namespace tarnwick

#pragma once
// The application: fonts, identity, the session with the terminal, and the main window.
#include <QApplication>
#include <memory>

namespace tarnwick {

class MainWindow;
class Session;

class Application : public QApplication {
  Q_OBJECT
 public:
  Application(int& argc, char** argv);
  ~Application() override;

  // Creates the session and the main window and shows the window.
  bool Start();

  MainWindow* Window() const { return window_.get(); }
  Session* TheSession() const { return session_.get(); }

 private:
  std::unique_ptr<Session> session_;
  std::unique_ptr<MainWindow> window_;
};

}  // namespace tarnwick

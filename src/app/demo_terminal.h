#pragma once
// --demo: a simulated terminal on COM200. The simulator runs as a child process and puts its
// pseudo-terminal into a ports folder of our own, so COM200 means the simulator and nothing on
// the machine is touched.
#include <QObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

class CTarnwickView;

namespace tarnwick {

class DemoTerminal : public QObject {
  Q_OBJECT
 public:
  static constexpr int kComNumber = 200;
  static constexpr int kReportEvery = 5;  // seconds

  explicit DemoTerminal(QString kind, QObject* parent = nullptr);
  ~DemoTerminal() override;

  // Points the COM-name mapping at a fresh folder. Call before any port scan.
  bool PreparePortsFolder();
  // Starts the simulator and tells the user in the view's log once COM200 is there.
  void Start(CTarnwickView& view);

  static QString SimulatorPath();

 private:
  void WaitForPort(CTarnwickView& view);

  QString kind_;
  QTemporaryDir folder_;
  QProcess simulator_;
  QTimer poll_;
  int polls_ = 0;
};

}  // namespace tarnwick

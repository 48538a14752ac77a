#pragma once
// --demo: a simulated terminal on COM200. The simulator runs as a child process and links its
// pseudo-terminal as com200 into the usual ports folder, the one the tool and a simulator
// started by hand share, so those appear in demo mode too. The link goes when the simulator
// does.
#include <QObject>
#include <QProcess>
#include <QTimer>

namespace tarnwick {

class MainView;

class DemoTerminal : public QObject {
  Q_OBJECT
 public:
  static constexpr int kComNumber = 200;
  static constexpr int kReportEvery = 5;  // seconds

  // `simulator`: the tarnwick-sim program; by default the one next to this program.
  explicit DemoTerminal(QString kind, QString simulator = SimulatorPath(),
                        QObject* parent = nullptr);
  ~DemoTerminal() override;

  // Starts the simulator and tells the user in the view's log once COM200 is there.
  void Start(MainView& view);

  static QString SimulatorPath();
  // The link COM200 stands for while the simulator runs.
  QString PortLink() const;
  qint64 SimulatorPid() const { return simulator_.processId(); }

 signals:
  // COM200 is there to be opened.
  void ready();

 private:
  void WaitForPort(MainView& view);

  QString kind_;
  QString program_;
  QProcess simulator_;
  QTimer poll_;
  int polls_ = 0;
};

}  // namespace tarnwick

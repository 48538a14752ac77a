/*
 * Runs the simulator program as a child process and watches for the port link it creates. Start
 * checks the program, launches it and hands over to WaitForPort, whose timer looks for the link
 * until it appears, the process ends or the polls run out. Success gives a log line and the ready
 * signal; failure gives an error line without the signal.
 */
#include "demo_terminal.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "decode/effects.h"
#include "link/com_names.h"
#include "main_view.h"
#include "platform_hooks.h"

namespace tarnwick {
namespace {

constexpr int kPollMs = 50;
constexpr int kMaxPolls = 100;  // the simulator has 5 s to show its port

}  // namespace

DemoTerminal::DemoTerminal(QString kind, QString simulator, QObject* parent)
    : QObject(parent), kind_(std::move(kind)), program_(std::move(simulator)) {}

// Asks first and forces second, so destruction can block for about two seconds at worst.
DemoTerminal::~DemoTerminal() {
  if (simulator_.state() == QProcess::NotRunning) return;
  simulator_.terminate();  // lets it remove its port link
  if (!simulator_.waitForFinished(1000)) {
    simulator_.kill();
    simulator_.waitForFinished(1000);
  }
}

QString DemoTerminal::SimulatorPath() {
  return QCoreApplication::applicationDirPath() + "/tarnwick-sim";
}

void DemoTerminal::Start(MainView& view) {
  const QString& program = program_;
  if (!QFileInfo(program).isExecutable()) {
    view.Log(LogSeverity::Error,
             LogText::Of(staticMetaObject,
                         QT_TR_NOOP(">演示模式:找不到模拟终端程序%1,请先编译tarnwick-sim!"))
                 .arg(program));
    return;
  }
  simulator_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  simulator_.setStandardOutputFile(QProcess::nullDevice());
  // Should the tool itself be killed, the simulator goes with it.
  EndWithParent(simulator_);
  simulator_.start(program, {"--kind", kind_, "--com", QString::number(kComNumber),
                             "--report-every", QString::number(kReportEvery)});
  // Blocks for up to three seconds; this only proves that the process runs, not that its port is
  // there.
  if (!simulator_.waitForStarted(3000)) {
    view.Log(LogSeverity::Error,
             LogText::Of(staticMetaObject, QT_TR_NOOP(">演示模式:模拟终端启动失败:%1"))
                 .arg(simulator_.errorString()));
    return;
  }
  WaitForPort(view);
}

QString DemoTerminal::PortLink() const {
  return QString("%1/com%2").arg(QString::fromStdString(PortsFolder())).arg(kComNumber);
}

void DemoTerminal::WaitForPort(MainView& view) {
  const QString link = PortLink();
  poll_.setInterval(kPollMs);
  // The callback keeps a reference to the view, so the view has to outlive the polling.
  connect(&poll_, &QTimer::timeout, this, [this, &view, link] {
    ++polls_;
    if (QFileInfo(link).isSymLink()) {
      poll_.stop();
      view.Log(LogSeverity::Normal,
               LogText::Of(staticMetaObject, QT_TR_NOOP(">演示模式:模拟终端(%1)已接入串口COM%2"))
                   .arg(kind_)
                   .arg(kComNumber));
      emit ready();
    } else if (simulator_.state() == QProcess::NotRunning || polls_ >= kMaxPolls) {
      // A simulator that has exited cannot create the link any more, so the wait ends early.
      poll_.stop();
      view.Log(LogSeverity::Error,
               LogText::Of(staticMetaObject, QT_TR_NOOP(">演示模式:模拟终端没有在COM%1上就绪!"))
                   .arg(kComNumber));
    }
  });
  poll_.start();
}

}  // namespace tarnwick

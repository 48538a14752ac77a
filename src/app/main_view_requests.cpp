// The view's side of a page's command: the answer it awaits, the watchdog that ends a wait
// nobody answers, and what the user is told when a command cannot go out or the port is lost.
#include "main_view.h"
#include "session.h"

namespace tarnwick {
namespace {

constexpr char kAwaiting[] = "....";
constexpr char kNoAnswerStatus[] = "无应答";
constexpr char kPortLostStatus[] = "串口已断开";
constexpr char kPortClosedByUserStatus[] = "串口已关闭";
constexpr char kPortClosedStatus[] = "串口未打开";
constexpr char kSendFailedStatus[] = "发送失败";

constexpr char kNoAnswer[] = ">“%1”(%2)%3秒内无应答,请检查终端是否上电并接好!";
constexpr char kPortLost[] = ">“%1”(%2)未得到应答:串口已断开!";
constexpr char kPortClosedByUser[] = ">“%1”(%2)未得到应答:串口已关闭!";
constexpr char kPortClosed[] = ">“%1”未发送:串口未打开,请先在“串口”设置中打开设备串口!";
constexpr char kSendFailed[] = ">“%1”(%2)发送失败,请检查串口!";

// Type and code as the frame tables write them, e.g. "B0 E2".
QString FrameName(const AwaitedCommand& command) {
  return QString("%1 %2")
      .arg(command.type, 2, 16, QChar('0'))
      .arg(command.code, 2, 16, QChar('0'))
      .toUpper();
}

QString Seconds(std::chrono::milliseconds limit) {
  return QString::number(static_cast<double>(limit.count()) / 1000.0, 'g', 6);
}

}  // namespace

void MainView::OnCommandSent(const QString& command, quint8 type, quint8 code, SendResult result) {
  emit actionStarted();
  // A new command takes over: an older one still waiting is no longer what "...." stands for.
  request_.Abandon();
  const AwaitedCommand awaited{command, type, code};
  switch (result) {
    case SendResult::Ok:
      refusal_.clear();
      request_.Start(awaited, session_.Now());
      session_.Nudge();
      return;
    case SendResult::Closed:
      refusal_ = QString::fromUtf8(kPortClosedStatus);
      Log(LogSeverity::Error, QString::fromUtf8(kPortClosed).arg(command));
      break;
    case SendResult::PayloadTooLong:
    case SendResult::WriteFailed:
      refusal_ = QString::fromUtf8(kSendFailedStatus);
      Log(LogSeverity::Error, QString::fromUtf8(kSendFailed).arg(command, FrameName(awaited)));
      break;
  }
  emit statusText(refusal_);
}

// "...." promises an answer; after a command that did not go out none will come, and the pane
// already says why.
void MainView::OnPageStatus(const QString& text) {
  if (text == QLatin1String(kAwaiting) && !request_.Pending() && !refusal_.isEmpty()) return;
  emit statusText(text);
}

void MainView::StepRequest() {
  const auto expired = request_.Expire(session_.Now());
  if (!expired) return;
  emit statusText(QString::fromUtf8(kNoAnswerStatus));
  Log(LogSeverity::Error, QString::fromUtf8(kNoAnswer).arg(expired->name, FrameName(*expired),
                                                           Seconds(request_.Limit())));
}

void MainView::AbandonRequest() {
  const auto lost = request_.Abandon();
  if (!lost) return;
  emit statusText(QString::fromUtf8(kPortLostStatus));
  Log(LogSeverity::Error, QString::fromUtf8(kPortLost).arg(lost->name, FrameName(*lost)));
}

void MainView::OnPortClosed() {
  const auto dropped = request_.Abandon();
  if (!dropped) return;
  emit statusText(QString::fromUtf8(kPortClosedByUserStatus));
  Log(LogSeverity::Normal,
      QString::fromUtf8(kPortClosedByUser).arg(dropped->name, FrameName(*dropped)));
}

}  // namespace tarnwick

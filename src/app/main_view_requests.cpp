// The view's side of a page's command: the answer it awaits, the watchdog that ends a wait
// nobody answers, and what the user is told when a command cannot go out or the port is lost.
#include "main_view.h"
#include "session.h"

namespace tarnwick {
namespace {

constexpr char kAwaiting[] = "....";
constexpr char kNoAnswerStatus[] = QT_TRANSLATE_NOOP("tarnwick::MainView", "无应答");
constexpr char kPortLostStatus[] = QT_TRANSLATE_NOOP("tarnwick::MainView", "串口已断开");
constexpr char kPortClosedByUserStatus[] = QT_TRANSLATE_NOOP("tarnwick::MainView", "串口已关闭");
constexpr char kPortClosedStatus[] = QT_TRANSLATE_NOOP("tarnwick::MainView", "串口未打开");
constexpr char kSendFailedStatus[] = QT_TRANSLATE_NOOP("tarnwick::MainView", "发送失败");

constexpr char kNoAnswer[] =
    QT_TRANSLATE_NOOP("tarnwick::MainView", ">“%1”(%2)%3秒内无应答,请检查终端是否上电并接好!");
constexpr char kPortLost[] =
    QT_TRANSLATE_NOOP("tarnwick::MainView", ">“%1”(%2)未得到应答:串口已断开!");
constexpr char kPortClosedByUser[] =
    QT_TRANSLATE_NOOP("tarnwick::MainView", ">“%1”(%2)未得到应答:串口已关闭!");
constexpr char kPortClosed[] = QT_TRANSLATE_NOOP(
    "tarnwick::MainView", ">“%1”未发送:串口未打开,请先在“串口”设置中打开设备串口!");
constexpr char kSendFailed[] =
    QT_TRANSLATE_NOOP("tarnwick::MainView", ">“%1”(%2)发送失败,请检查串口!");

// Type and code as the frame tables write them, e.g. "B0 E2".
QString FrameName(const AwaitedCommand& command) {
  return QString("%1 %2")
      .arg(command.type, 2, 16, QChar('0'))
      .arg(command.code, 2, 16, QChar('0'))
      .toUpper();
}

// The command's name as the page showed it, and its Chinese.
LogText NameOf(const AwaitedCommand& command) {
  return {command.name, command.sourceName.isEmpty() ? command.name : command.sourceName};
}

QString Seconds(std::chrono::milliseconds limit) {
  return QString::number(static_cast<double>(limit.count()) / 1000.0, 'g', 6);
}

}  // namespace

void MainView::OnCommandSent(const QString& command, quint8 type, quint8 code, SendResult result,
                             const QString& commandSource) {
  emit actionStarted();
  // A new command takes over: an older one still waiting is no longer what "...." stands for.
  request_.Abandon();
  const AwaitedCommand awaited{command, type, code, commandSource};
  const LogText name = NameOf(awaited);
  switch (result) {
    case SendResult::Ok:
      refusal_.clear();
      request_.Start(awaited, session_.Now());
      session_.Nudge();
      return;
    case SendResult::Closed:
      refusal_ = tr(kPortClosedStatus);
      Log(LogSeverity::Error, LogText::Of(staticMetaObject, kPortClosed).arg(name));
      break;
    case SendResult::PayloadTooLong:
    case SendResult::WriteFailed:
      refusal_ = tr(kSendFailedStatus);
      Log(LogSeverity::Error,
          LogText::Of(staticMetaObject, kSendFailed).arg(name, FrameName(awaited)));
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
  emit statusText(tr(kNoAnswerStatus));
  Log(LogSeverity::Error,
      LogText::Of(staticMetaObject, kNoAnswer)
          .arg(NameOf(*expired), FrameName(*expired), Seconds(request_.Limit())));
}

void MainView::AbandonRequest() {
  const auto lost = request_.Abandon();
  if (!lost) return;
  emit statusText(tr(kPortLostStatus));
  Log(LogSeverity::Error,
      LogText::Of(staticMetaObject, kPortLost).arg(NameOf(*lost), FrameName(*lost)));
}

void MainView::OnPortClosed() {
  const auto dropped = request_.Abandon();
  if (!dropped) return;
  emit statusText(tr(kPortClosedByUserStatus));
  Log(LogSeverity::Normal,
      LogText::Of(staticMetaObject, kPortClosedByUser).arg(NameOf(*dropped), FrameName(*dropped)));
}

}  // namespace tarnwick

// The view's side of a page's command: the answer it awaits, the watchdog that ends a wait
// nobody answers, and what the user is told when a command cannot go out or the port is lost.
#include "main_view.h"
#include "session.h"

namespace tarnwick {
namespace {

// What the status pane shows while a command's answer is awaited.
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
      .arg(command.Type(), 2, 16, QChar('0'))
      .arg(command.Code(), 2, 16, QChar('0'))
      .toUpper();
}

// The command's name as its button shows it, and its Chinese.
LogText NameOf(const AwaitedCommand& command) {
  return LogText::Translated("tarnwick::Page", command.command->text);
}

QString Seconds(std::chrono::milliseconds limit) {
  return QString::number(static_cast<double>(limit.count()) / 1000.0, 'g', 6);
}

}  // namespace

void MainView::OnCommandSent(const PageCommand* command, SendResult result) {
  emit actionStarted();
  // A new command takes over: an older one still waiting is no longer what "...." stands for,
  // and the kind search's asks would cross it.
  request_.Abandon();
  kindSearch_.reset();
  const AwaitedCommand awaited{command};
  const LogText name = NameOf(awaited);
  switch (result) {
    case SendResult::Ok:
      request_.Start(awaited, session_.Now());
      session_.Nudge();
      if (command->showsAwaiting) emit statusText(QString::fromLatin1(kAwaiting));
      return;
    case SendResult::Closed:
      Log(LogSeverity::Error, LogText::Of(staticMetaObject, kPortClosed).arg(name));
      // No answer will come, so the pane says why rather than "....".
      emit statusText(tr(kPortClosedStatus));
      return;
    case SendResult::PayloadTooLong:
    case SendResult::WriteFailed:
      Log(LogSeverity::Error,
          LogText::Of(staticMetaObject, kSendFailed).arg(name, FrameName(awaited)));
      emit statusText(tr(kSendFailedStatus));
      return;
  }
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
  kindSearch_.reset();
  const auto dropped = request_.Abandon();
  if (!dropped) return;
  emit statusText(tr(kPortClosedByUserStatus));
  Log(LogSeverity::Normal,
      LogText::Of(staticMetaObject, kPortClosedByUser).arg(NameOf(*dropped), FrameName(*dropped)));
}

}  // namespace tarnwick

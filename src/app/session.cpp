#include "session.h"

#include <QTimer>
#include <algorithm>

#include "link/com_names.h"
#include "link/frame.h"
#include "port_scan.h"
#include "port_watch.h"
#include "ports/plug_lookout.h"
#include "tick_pacer.h"

namespace tarnwick {

Session::Session(QObject* parent)
    : QObject(parent), link_([this](bool mayEnd) { doorbell_.OnByte(mayEnd); }) {
  pacer_ = new TickPacer(
      kTickMs, [this] { Tick(); },
      [this] { return link_.Gathering() || (stepPending_ && stepPending_()); }, doorbell_, this,
      [this] { StepFraming(); });

  receivers_.onMessage = [this](std::span<const std::uint8_t> message) {
    if (!message.empty()) emit traffic(TrafficDirection::FromTerminal, message);
  };
  receivers_.onFrame = [this](std::span<const std::uint8_t> frame, FrameHeader header) {
    emit frameReceived(frame, header);
  };
  // Whether a dialog can take the reply is for the dialog's owner to say.
  receivers_.serialUpgradeVisible = [] { return true; };
  receivers_.onSerialUpgrade = [this](std::span<const std::uint8_t> message, std::uint8_t code) {
    emit serialUpgradeReply(message, code);
  };
  receivers_.nbUpgradeVisible = [] { return true; };
  receivers_.onNbUpgrade = [this](std::span<const std::uint8_t> message, std::uint8_t code) {
    emit nbUpgradeReply(message, code);
  };

  // Arrivals are stamped on the receive thread with the same clock the tick reads.
  link_.SetClock([this] { return Now(); });

  watch_ = new PortWatch(link_.Port(), this);
  connect(watch_, &PortWatch::vanished, this, &Session::OnPortVanished);

  closeTimer_ = new QTimer(this);
  closeTimer_->setSingleShot(true);
  closeTimer_->setTimerType(Qt::PreciseTimer);
  connect(closeTimer_, &QTimer::timeout, this, &Session::StepFraming);

  giveUpTimer_ = new QTimer(this);
  giveUpTimer_->setSingleShot(true);
  giveUpTimer_->setTimerType(Qt::PreciseTimer);
  connect(giveUpTimer_, &QTimer::timeout, this, &Session::OnGiveUpDue);
  identify_ = [](int n) {
    const auto tree = MakeSystemDeviceTree();
    return IdentifyCom(n, *tree, SystemPortPlaces());
  };
  makeHotplug_ = MakeSystemHotplugSource;
}

Session::~Session() {
  // The wait's worker ends first, then the port, so neither thread can report any more; the
  // watch and the pacer hold on to the port and the doorbell, so they go before those do.
  StopWait();
  link_.Close();
  delete watch_;
  delete pacer_;
}

SerialStatus Session::Open(int n, int speed, Parity parity) {
  reconnect_.Stop();
  StopWait();
  const SerialStatus status = link_.Open(n, speed, parity);
  if (status == SerialStatus::Ok) {
    portNumber_ = n;
    speed_ = speed;
    parity_ = parity;
    // What to wait for should the device go away: the adapter, or the path for anything else.
    reconnect_.Connected(n, identify_(n).value_or(PortIdentity{{}, ComDevicePath(n)}));
  }
  return status;
}

void Session::Close() {
  reconnect_.Stop();
  StopWait();
  link_.Close();
}

SendResult Session::Send(std::uint8_t type, std::uint8_t code,
                         std::optional<std::span<const std::uint8_t>> payload) {
  const SendResult result = link_.Send(type, code, payload);
  if (result == SendResult::Ok) {
    // The link builds the frame it queues; the same bytes again for the monitor.
    if (const auto frame = BuildFrame(type, code, payload); frame.ok()) {
      emit traffic(TrafficDirection::ToTerminal, frame.value());
    }
  }
  return result;
}

SerialStatus Session::Write(std::span<const std::uint8_t> bytes) {
  const SerialStatus status = link_.Write(bytes);
  if (status == SerialStatus::Ok) emit traffic(TrafficDirection::ToTerminal, bytes);
  return status;
}

void Session::SetTickStep(std::function<void()> step, std::function<bool()> pending) {
  step_ = std::move(step);
  stepPending_ = std::move(pending);
}

void Session::Tick() {
  if (step_) step_();
  StepFraming();
}

void Session::StepFraming() {
  link_.Tick(receivers_);
  // A message due to close by quiet before the next tick closes on time, not up to a tick
  // late: an NB reply's short spell would otherwise grow by a fifth.
  const auto due = link_.Framing().QuietCloseDue();
  if (!due || pacer_->Stopped()) return;
  const auto wait = std::max(*due - Now(), std::chrono::milliseconds{0});
  if (wait < std::chrono::milliseconds{kTickMs}) closeTimer_->start(static_cast<int>(wait.count()));
}

void Session::Nudge() {
  pacer_->Nudge();
}

void Session::SetClock(Clock clock) {
  clock_ = std::move(clock);
}

std::chrono::milliseconds Session::Now() const {
  if (clock_) return clock_();
  return std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
}

void Session::OnPortVanished(PortLoss why) {
  SerialPort& port = link_.Port();
  // A port opened again since the news was queued is not the one that went away.
  if (port.IsOpen()) return;
  port.Close();  // ends the port's thread and releases the device
  const int n = port.PortNumber();
  emit portVanished(n);
  // A stuck line is still plugged in: reopening it at once would only hide the fault, so the
  // user is asked to look at the device and open the port again.
  if (why == PortLoss::Stuck) reconnect_.Stop();
  if (reconnect_.CurrentState() != Reconnect::State::Connected) {
    Log(LogSeverity::Error, VanishedLog(n));
    return;
  }
  reconnect_.Vanished(Now());
  Log(LogSeverity::Error,
      LogText::Of(staticMetaObject, QT_TR_NOOP(">串口%1已断开，等待重新连接..."))
          .arg(ComItemText(n)));
  StartWait();
}

void Session::Log(LogSeverity severity, const LogText& text) {
  emit logLine(severity, text.shown, text.source);
}

void Session::StartWait() {
  StopWait();
  const int round = ++waitRound_;
  const int n = reconnect_.PortNumber();
  // Plug events tell of adapters only: anything else (a pseudo-terminal behind a link in the
  // ports folder), and everything where udev does not run, is looked for every kSlowLookMs.
  std::unique_ptr<HotplugSource> source = makeHotplug_ ? makeHotplug_() : nullptr;
  std::optional<std::chrono::milliseconds> period;
  if (!source || reconnect_.Identity().usb.empty()) period = std::chrono::milliseconds(kSlowLookMs);
  // The worker walks the device tree; only what it found comes back to this thread. The
  // session outlives the worker (StopWait joins it), and a queued look dies with the session.
  auto look = [this, round, n, identify = identify_] {
    std::optional<PortIdentity> present = identify(n);
    auto land = [this, round, present = std::move(present)] {
      if (round == waitRound_) Look(present);
    };
    QMetaObject::invokeMethod(this, std::move(land), Qt::QueuedConnection);
  };
  lookout_ = std::make_unique<PlugLookout>(std::move(source), period, std::move(look));
  giveUpTimer_->start(kReconnectGiveUpMs);
}

void Session::StopWait() {
  ++waitRound_;
  lookout_.reset();
  giveUpTimer_->stop();
}

void Session::ReconnectTick() {
  if (!reconnect_.Waiting()) {
    StopWait();
    return;
  }
  Look(identify_(reconnect_.PortNumber()));
}

void Session::OnGiveUpDue() {
  if (!reconnect_.Waiting()) return;
  Look(std::nullopt);
  // Not due yet on the session's clock: look at the time again shortly.
  if (reconnect_.Waiting()) giveUpTimer_->start(kSlowLookMs);
}

void Session::Look(const std::optional<PortIdentity>& present) {
  if (!reconnect_.Waiting()) {
    StopWait();
    return;
  }
  const int n = reconnect_.PortNumber();
  switch (reconnect_.Tick(Now(), present)) {
    case Reconnect::Step::None:
      return;
    case Reconnect::Step::Other:
      Log(LogSeverity::Normal,
          LogText::Of(staticMetaObject, QT_TR_NOOP(">%1现在是另一个设备，不自动打开"))
              .arg(ComItemText(n)));
      return;
    case Reconnect::Step::GiveUp:
      StopWait();
      Log(LogSeverity::Error, VanishedLog(n));
      return;
    case Reconnect::Step::Reopen:
      break;
  }
  if (link_.Open(n, speed_, parity_) != SerialStatus::Ok) {
    reconnect_.ReopenFailed();  // not ready yet: look again soon, plug event or not
    if (lookout_) lookout_->LookAgainIn(std::chrono::milliseconds(kRetryLookMs));
    return;
  }
  reconnect_.Reopened();
  StopWait();
  Log(LogSeverity::Normal,
      LogText::Of(staticMetaObject, QT_TR_NOOP(">串口%1已重新连接")).arg(ComItemText(n)));
  emit portReconnected(n);
}

}  // namespace tarnwick

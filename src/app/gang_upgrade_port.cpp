/*
 * Carries one terminal on one port through an upgrade, from opening the image to a verdict. On the
 * serial route Start first asks the terminal to agree and OnFrame waits for the answer; on the
 * other route the transfer begins at once. After that, replies, ticks and a lost port each yield a
 * step from upgrade_, which Carry sends, logs and shows. askDeadline_ marks the stage: set while
 * the answer is awaited, empty once the transfer has begun.
 */
#include "gang_upgrade_port.h"

#include <algorithm>

#include "decode/decoder.h"
#include "link/com_names.h"
#include "port_scan.h"
#include "protocol/frame_types.h"
#include "upgrade/nb_upgrade.h"
#include "upgrade/serial_upgrade.h"
#include "widgets/core_text.h"
#include "widgets/log_text.h"

namespace tarnwick {
namespace {

bool Ended(UpgradePhase phase) {
  return phase == UpgradePhase::Succeeded || phase == UpgradePhase::Failed ||
         phase == UpgradePhase::Interrupted;
}

// The log's lines about ports start with its '>' mark; a verdict beside its bar needs none.
QString Unmarked(QString text) {
  if (text.startsWith('>')) text.remove(0, 1);
  return text;
}

}  // namespace

GangUpgradePort::GangUpgradePort(int com, TerminalKind kind, const Settings& settings,
                                 QObject* parent)
    : QObject(parent),
      com_(com),
      kind_(kind),
      route_(InfoOf(kind).upgrade),
      settings_(settings),
      upgrade_(std::make_unique<NbUpgrade>(image_)) {
  session_.SetTickStep([this] { Tick(session_.Now()); }, [this] { return running_; });
  connect(&session_, &Session::frameReceived, this, &GangUpgradePort::OnFrame);
  connect(&session_, &Session::traffic, this,
          [this](TrafficDirection direction, std::span<const std::uint8_t> bytes) {
            emit traffic(QString::fromStdString(ComName(com_)), direction, bytes);
          });
  // Both reply signals are connected whatever the kind; OnUpgradeReply drops the ones of the other
  // route.
  connect(&session_, &Session::serialUpgradeReply, this,
          [this](std::span<const std::uint8_t> message, std::uint8_t code) {
            OnUpgradeReply(UpgradeRoute::Serial, message, code);
          });
  connect(&session_, &Session::nbUpgradeReply, this,
          [this](std::span<const std::uint8_t> message, std::uint8_t code) {
            OnUpgradeReply(UpgradeRoute::Nb, message, code);
          });
  connect(&session_, &Session::portVanished, this, [this] {
    if (!running_) return;
    // While the answer is awaited no transfer has begun that could judge the loss, so the run ends
    // directly.
    if (askDeadline_) {
      End(false, Unmarked(VanishedText(com_)));
    } else {
      Carry(upgrade_->OnPortLost());
    }
  });
}

GangUpgradePort::~GangUpgradePort() {
  session_.Close();
}

void GangUpgradePort::Start(const std::string& path) {
  if (running_) return;
  path_ = path;
  passed_ = false;
  verdict_.clear();
  running_ = true;
  // A fresh transfer a start: nothing of an earlier one carries over.
  if (route_ == UpgradeRoute::Serial) {
    upgrade_ = std::make_unique<SerialUpgrade>(image_);
  } else {
    upgrade_ = std::make_unique<NbUpgrade>(image_);
  }
  upgrade_->SetReplyTimeout(settings_.replyTimeout);
  upgrade_->SetCheckFinalResult(settings_.checkFinalResult);
  // The image is checked before the port is opened, so a bad file leaves the terminal untouched.
  // FileOpen decides, not the message, which only supplies the verdict.
  if (const UpgradeStep chosen = upgrade_->ChooseFile(path_); !upgrade_->FileOpen()) {
    End(false, CoreText(chosen.message.text));
    return;
  }
  if (const SerialStatus status = session_.Open(com_, settings_.speed, settings_.parity);
      status != SerialStatus::Ok) {
    End(false, Unmarked(OpenFailureText(status, com_, QString::fromStdString(ComDevicePath(com_)),
                                        QString::fromStdString(session_.Port().LastErrorText()))));
    return;
  }
  emit changed();
  if (route_ == UpgradeRoute::Serial) {
    // Set before sending, since OnFrame ignores answers while it is empty. Asked at 12000 ms with
    // a limit of 3000 ms, the first tick at 15000 ms or later gives up.
    askDeadline_ = session_.Now() + settings_.askTimeout;
    if (session_.Send(FrameTypeOf(kind_), frame_code::kNbUpgrade, std::nullopt) != SendResult::Ok) {
      End(false, Unmarked(VanishedText(com_)));
      return;
    }
    session_.Nudge();
    return;
  }
  BeginTransfer();
}

void GangUpgradePort::Stop() {
  if (!running_) return;
  if (!askDeadline_) Carry(upgrade_->Stop());
  // Carry may already have ended the run; ending it again would emit finished twice.
  if (running_) End(false, tr(kGangStoppedText));
}

void GangUpgradePort::Tick(std::chrono::milliseconds now) {
  if (!running_) return;
  if (askDeadline_) {
    if (now >= *askDeadline_) End(false, tr(kGangNoFotaAnswerText));
    return;
  }
  UpgradeStep step = upgrade_->OnTick(now);
  if (!step.message.empty() || !step.log.empty() || Ended(upgrade_->Phase())) {
    Carry(std::move(step));
  }
}

void GangUpgradePort::OnFrame(std::span<const std::uint8_t> frame, FrameHeader header) {
  // Other frames are passed over and leave the deadline as it was, so traffic in between does not
  // extend the wait.
  if (!askDeadline_ || header.type != FrameTypeOf(kind_) || header.code != frame_code::kNbUpgrade) {
    return;
  }
  askDeadline_.reset();
  DecodeContext context;
  context.visiblePage = PageOf(kind_);
  context.portOpen = true;
  const auto effects = DecodeFrame(frame, header, context);
  // Agreement shows only as this effect; an answer that decodes without it is a refusal.
  const bool agreed = std::any_of(effects.begin(), effects.end(), [](const Effect& e) {
    return std::holds_alternative<effect::OpenSerialUpgrade>(e);
  });
  if (!agreed) {
    End(false, tr(kGangRefusedFotaText));
    return;
  }
  BeginTransfer();
}

void GangUpgradePort::OnUpgradeReply(UpgradeRoute route, std::span<const std::uint8_t> message,
                                     std::uint8_t code) {
  if (!running_ || askDeadline_ || route != route_) return;
  Carry(upgrade_->OnReply(code, message));
}

void GangUpgradePort::BeginTransfer() {
  upgrade_->OnUpgradeModeEntered();
  Carry(upgrade_->Start(path_));
}

void GangUpgradePort::Carry(UpgradeStep step) {
  // Sending comes first because a failed write replaces the whole step: the log line, verdict and
  // phase below are then those of a lost port.
  if (!step.packet.empty()) {
    // A packet that cannot go out gets no reply: the transfer ends here, as for a lost port.
    if (!session_.IsOpen() || session_.Write(step.packet) != SerialStatus::Ok) {
      step = upgrade_->OnPortLost();
    } else {
      session_.Nudge();
    }
  }
  if (!step.log.empty()) {
    // The log holds every port's lines: each names its own.
    const LogText line = LogText::FromCore(step.log);
    const QString tag = ComItemText(com_) + ": ";
    emit logLine(step.message.error ? LogSeverity::Error : LogSeverity::Normal, tag + line.shown,
                 tag + line.source);
  }
  // A step without a message keeps the previous verdict.
  if (!step.message.empty()) verdict_ = CoreText(step.message.text);
  const UpgradePhase phase = upgrade_->Phase();
  if (Ended(phase)) {
    End(phase == UpgradePhase::Succeeded, verdict_);
    return;
  }
  emit changed();
}

void GangUpgradePort::End(bool passed, const QString& verdict) {
  // The state is final before either signal goes out, because the dialog's handlers read Running,
  // Passed and Verdict. running_ is cleared before Close, so a portVanished raised while closing
  // would be ignored. changed precedes finished, so the row is up to date when the summary is
  // made.
  running_ = false;
  passed_ = passed;
  verdict_ = verdict;
  askDeadline_.reset();
  session_.Close();
  emit changed();
  emit finished();
}

}  // namespace tarnwick

/*
 * Runs the part of an upgrade that both protocols share, as a phase machine that answers events
 * with an UpgradeStep: a packet, a message and a log line, each possibly empty. Start reads the
 * first block and sends the packet FirstPacket makes of it; an overdue reply or a lost port ends
 * the transfer through Interrupt. The phase and the watchdog state change together, so a timeout
 * is looked for only while a reply is due.
 */
#include "upgrade/firmware_upgrade.h"

#include "upgrade/upgrade_texts.h"

namespace tarnwick {

UpgradeStep FirmwareUpgrade::ChooseFile(std::string_view path) {
  UserMessage message = transfer_.Choose(path);
  phase_ = transfer_.FileOpen() ? UpgradePhase::Ready : UpgradePhase::Idle;
  watchdog_.Disarm();
  startWatchdog_ = false;
  return {{}, std::move(message), {}};
}

UpgradeStep FirmwareUpgrade::Start(std::string_view pathText) {
  if (pathText.empty()) return {{}, {{kPathEmptyText}, false}, {}};
  // Without a first-block marker a terminal would take the new first block for the next block
  // of the old image and reject the whole image at the end.
  if (!HasFirstBlockMarker()) {
    if (AwaitingReply()) Interrupt();
    // If upgrade mode was entered during the old transfer, freshMode_ is still set and the start
    // goes ahead without a notice. Clearing needsFreshMode_ lets the press after the notice
    // through.
    const bool tell = needsFreshMode_ && !freshMode_;
    needsFreshMode_ = false;
    if (tell) return {{}, {FreshModeNeededText(interruptedAt_), false}, {}};
  }
  watchdog_.Disarm();
  startWatchdog_ = false;
  if (UserMessage message = transfer_.Restart(pathText); !message.empty()) {
    phase_ = UpgradePhase::Idle;
    return {{}, std::move(message), {}};
  }
  // The block lands in the protocol's own packet area, so FirstPacket needs only its length.
  const BlockRead block = transfer_.ReadNextBlock(ReadArea());
  if (block.status != BlockStatus::Data) {  // an image held is never empty
    phase_ = UpgradePhase::Ready;
    return {};
  }
  phase_ = UpgradePhase::Sending;
  transfer_.SetProgress(1);
  return Awaiting(FirstPacket(block.count));
}

UpgradeStep FirmwareUpgrade::Stop() {
  // Must come before the phase becomes Idle, since AwaitingReply() reads the phase; this way a
  // later Start still knows that the terminal was left midway.
  if (AwaitingReply()) Interrupt();
  transfer_.Close();
  transfer_.SetProgress(0);
  phase_ = UpgradePhase::Idle;
  return {{}, {{kStopSucceededText}, false}, {}};
}

UpgradeStep FirmwareUpgrade::OnTick(Ms now) {
  if (!AwaitingReply()) return {};
  if (startWatchdog_) {
    // The first tick only arms the watchdog, so no reply is overdue before a second tick.
    startWatchdog_ = false;
    watchdog_.Arm(now, replyTimeout_);
    return {};
  }
  if (!watchdog_.Expired(now)) return {};
  // Composed before Interrupt(), which closes the image and changes the phase that Where() reads.
  CoreMessage text = NoReplyText(Where(), replyTimeout_);
  Interrupt();
  CoreMessage log = LogLineOf(text);
  return {{}, {std::move(text), true}, std::move(log)};
}

UpgradeStep FirmwareUpgrade::OnPortLost() {
  if (!AwaitingReply()) return {};
  const int sent = transfer_.BlocksSent();
  // While blocks are being sent the last one is still unanswered; once the end packet is out, all
  // are confirmed. With 5 sent that gives 4 or 5.
  const int confirmed = phase_ == UpgradePhase::EndSent ? sent : sent - 1;
  CoreMessage text = PortLostText(Where(), confirmed, transfer_.BlockCount());
  Interrupt();
  CoreMessage log = LogLineOf(text);
  return {{}, {std::move(text), true}, std::move(log)};
}

void FirmwareUpgrade::OnUpgradeModeEntered() {
  freshMode_ = true;
  needsFreshMode_ = false;
}

void FirmwareUpgrade::Interrupt() {
  if (!HasFirstBlockMarker()) {
    needsFreshMode_ = true;
    // Kept for the notice a later Start may give, and taken while phase_ still tells a block from
    // the end packet.
    interruptedAt_ = Where();
  }
  transfer_.Close();
  phase_ = UpgradePhase::Interrupted;
  watchdog_.Disarm();
  startWatchdog_ = false;
}

UpgradeStep FirmwareUpgrade::Awaiting(std::span<const std::uint8_t> packet) {
  freshMode_ = false;
  watchdog_.Disarm();
  startWatchdog_ = true;
  return {packet, {}, {}};
}

// Unlike Interrupt() this leaves needsFreshMode_ alone: the terminal has given its verdict, so it
// is not stuck midway.
UpgradeStep FirmwareUpgrade::Finish(UpgradePhase phase, UserMessage message, CoreMessage log) {
  transfer_.Close();
  phase_ = phase;
  watchdog_.Disarm();
  startWatchdog_ = false;
  return {{}, std::move(message), std::move(log)};
}

CoreMessage FirmwareUpgrade::Where() const {
  return WhereText(transfer_.BlocksSent(), phase_ == UpgradePhase::EndSent);
}

}  // namespace tarnwick

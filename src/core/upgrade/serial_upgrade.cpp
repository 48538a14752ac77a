/*
 * Drives the serial transfer from the terminal's replies. OnReply sends block replies to
 * OnBlockAccepted, which reads and frames the next block in packet_ or, at the end of the image,
 * sends the end packet. That moves phase_ to EndSent, the one phase in which OnFinalReply takes a
 * reply as the verdict.
 */
#include "upgrade/serial_upgrade.h"

#include <optional>

#include "upgrade/upgrade_texts.h"

namespace tarnwick {

std::span<std::uint8_t, kImageBlockSize> SerialUpgrade::ReadArea() {
  return std::span<std::uint8_t, kSerialPacketMax>(packet_)
      .subspan<kSerialDataOffset, kImageBlockSize>();
}

std::span<const std::uint8_t> SerialUpgrade::FirstPacket(std::size_t count) {
  return FinishSerialDataPacket(packet_, count);
}

UpgradeStep SerialUpgrade::OnReply(std::uint8_t code, std::span<const std::uint8_t> message) {
  if (code == kSerialBlockCode) {
    // The result is byte 11, so a message under 12 bytes counts as refused; the size test has to
    // come first.
    const bool accepted = message.size() > kSerialReplyResultOffset &&
                          message[kSerialReplyResultOffset] == kSerialBlockAccepted;
    // A refused block is not sent again: the watchdog ends the wait.
    return accepted ? OnBlockAccepted() : UpgradeStep{};
  }
  if (code == kSerialFinalCode) return OnFinalReply(message);
  return {};
}

UpgradeStep SerialUpgrade::OnFinalReply(std::span<const std::uint8_t> message) {
  if (phase_ != UpgradePhase::EndSent) {
    return {{}, {}, EarlyVerdictLogText({kEndReplyVerdictText})};
  }
  transfer_.ResetSum();
  std::optional<std::uint8_t> result;
  if (message.size() > kSerialReplyResultOffset) result = message[kSerialReplyResultOffset];
  // A missing result compares unequal to any value, so a reply too short to carry one fails here
  // as well. With checkFinalResult_ off, any final reply is a success.
  if (checkFinalResult_ && result != kSerialBlockAccepted) {
    CoreMessage text = NotConfirmedText(result);
    // The log line is made from the text before the text is moved away below.
    CoreMessage log = LogLineOf(text);
    return Finish(UpgradePhase::Failed, {std::move(text), true}, std::move(log));
  }
  return Finish(UpgradePhase::Succeeded, {{kUpgradeSucceededText}, false});
}

UpgradeStep SerialUpgrade::OnBlockAccepted() {
  // Before "APP升级", after "STOP升级" or after the end packet there is nothing to send, and
  // the end packet must not go out twice.
  if (phase_ != UpgradePhase::Sending) return {};
  const BlockRead block = transfer_.ReadNextBlock(ReadArea());
  switch (block.status) {
    case BlockStatus::Data:
      transfer_.StepProgress();
      return Awaiting(FinishSerialDataPacket(packet_, block.count));
    case BlockStatus::Exhausted: {
      auto end = BuildSerialEndPacket(packet_, transfer_.RunningSum(),
                                      static_cast<std::uint32_t>(transfer_.FileSize()));
      // The end packet lives in packet_, not in the image, so it stays valid after the image is
      // let go.
      transfer_.Close();
      phase_ = UpgradePhase::EndSent;
      return Awaiting(end);
    }
    case BlockStatus::NotOpen:
      break;
  }
  return {};
}

}  // namespace tarnwick

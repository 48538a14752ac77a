/*
 * Turns each collector reply into the next step of the transfer. OnReply sorts replies by kind and
 * letters: an "ACK" goes to OnAck, which reads the next block straight into packet_ and frames it
 * there, while a verdict finishes the transfer or is only logged, depending on the phase. One
 * buffer serves data and end packets, so each new packet overwrites the last.
 */
#include "upgrade/nb_upgrade.h"

#include <algorithm>

#include "upgrade/upgrade_texts.h"

namespace tarnwick {

namespace {

enum class Letters { Other, Ack, Dck, Eck };

Letters LettersOf(std::span<const std::uint8_t> message) {
  // The letters sit at bytes 4 to 6, so a message under 7 bytes has none; taking the subspan
  // anyway would run past its end.
  if (message.size() < kNbReplyLettersOffset + 3) return Letters::Other;
  const auto at = message.subspan(kNbReplyLettersOffset, 3);
  auto is = [&](const char* text) {
    return std::equal(at.begin(), at.end(), text,
                      [](std::uint8_t b, char c) { return b == static_cast<std::uint8_t>(c); });
  };
  if (is("ACK")) return Letters::Ack;
  if (is("DCK")) return Letters::Dck;
  if (is("ECK")) return Letters::Eck;
  return Letters::Other;
}

}  // namespace

std::span<std::uint8_t, kImageBlockSize> NbUpgrade::ReadArea() {
  // The payload part of packet_, so image bytes are read to where they are sent from, and the
  // header and trailer are written around them.
  return std::span<std::uint8_t, kNbPacketMax>(packet_).subspan<kNbDataOffset, kImageBlockSize>();
}

std::span<const std::uint8_t> NbUpgrade::FirstPacket(std::size_t count) {
  // Only the first data packet of a transfer carries the first marker.
  marker_ = kNbNextMarker;
  // Passes the constant and not marker_, which stays at 01 after an earlier transfer; a restart
  // would otherwise lose its 00.
  return FinishNbDataPacket(packet_, kNbFirstMarker, count);
}

UpgradeStep NbUpgrade::OnReply(std::uint8_t kind, std::span<const std::uint8_t> message) {
  const Letters letters = LettersOf(message);
  if (kind == kNbKindEnd) {
    switch (letters) {
      case Letters::Ack:
        return OnAck(true);
      case Letters::Dck:
        if (!AwaitingReply()) return {{}, {}, EarlyVerdictLogText(DataMessage("\"DCK\""))};
        return Finish(UpgradePhase::Failed, {{kCheckFailedText}, false});
      case Letters::Eck:
        if (phase_ != UpgradePhase::EndSent)
          return {{}, {}, EarlyVerdictLogText(DataMessage("\"ECK\""))};
        return Finish(UpgradePhase::Succeeded, {{kUpgradeSucceededText}, false});
      case Letters::Other:
        break;
    }
  } else if (kind == kNbKindNoEnd && letters == Letters::Ack) {
    // With this kind only "ACK" counts; "DCK" and "ECK" fall through to the empty step.
    return OnAck(false);
  }
  return {};
}

UpgradeStep NbUpgrade::OnAck(bool endPacket) {
  // Before "APP升级", after "STOP升级" or a verdict there is nothing to read and no end packet
  // to send.
  if (!AwaitingReply()) return {};
  const BlockRead block = transfer_.ReadNextBlock(ReadArea());
  switch (block.status) {
    case BlockStatus::Data:
      transfer_.StepProgress();
      return Awaiting(FinishNbDataPacket(packet_, marker_, block.count));
    case BlockStatus::Exhausted:
      if (!endPacket) {
        return Finish(UpgradePhase::Succeeded, {{kUpgradeSucceededText}, false});
      }
      // The image stays held until the collector's verdict.
      phase_ = UpgradePhase::EndSent;
      // An exhausted read leaves the sum as it was, so a repeated request gets the same end
      // packet. The size fits 32 bits because ReadImage refuses images above kMaxImageBytes.
      return Awaiting(BuildNbEndPacket(packet_, static_cast<std::uint32_t>(transfer_.FileSize()),
                                       transfer_.RunningSum()));
    case BlockStatus::NotOpen:
      break;
  }
  return {};
}

}  // namespace tarnwick

#include "upgrade/nb_upgrade.h"

#include <algorithm>

#include "upgrade/upgrade_texts.h"

namespace tarnwick {

namespace {

std::span<std::uint8_t, kImageBlockSize> DataArea(std::array<std::uint8_t, kNbPacketMax>& p) {
  return std::span<std::uint8_t, kNbPacketMax>(p).subspan<kNbDataOffset, kImageBlockSize>();
}

enum class Letters { Other, Ack, Dck, Eck };

Letters LettersOf(std::span<const std::uint8_t> message) {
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

UpgradeStep NbUpgrade::Start(std::string_view pathText) {
  UpgradeStep stop;
  if (!Restart(pathText, stop)) return stop;
  // Only the first data packet of a transfer carries the first marker, whether or not it goes.
  marker_ = kNbNextMarker;
  std::size_t count = 0;
  if (!ReadFirstBlock(DataArea(packet_), count, stop)) return stop;
  return {FinishNbDataPacket(packet_, kNbFirstMarker, count), {}};
}

UpgradeStep NbUpgrade::OnReply(std::uint8_t kind, std::span<const std::uint8_t> message) {
  const Letters letters = LettersOf(message);
  if (kind == kNbKindEnd) {
    switch (letters) {
      case Letters::Ack:
        return OnAck(true);
      case Letters::Dck:
        return Finish(UpgradePhase::Failed, kCheckFailedText, MessageButtons::Ok);
      case Letters::Eck:
        return Finish(UpgradePhase::Succeeded, kUpgradeSucceededText, MessageButtons::OkCancel);
      case Letters::Other:
        break;
    }
  } else if (kind == kNbKindNoEnd && letters == Letters::Ack) {
    return OnAck(false);
  }
  return {};
}

UpgradeStep NbUpgrade::OnAck(bool endPacket) {
  // After "STOP升级" or a verdict there is nothing to read and no end packet to send.
  if (!transfer_.FileOpen()) return {};
  BlockRead block = transfer_.ReadNextBlock(DataArea(packet_));
  switch (block.status) {
    case BlockStatus::Data:
      phase_ = UpgradePhase::Sending;
      transfer_.StepProgress();
      return {FinishNbDataPacket(packet_, marker_, block.count), {}};
    case BlockStatus::Exhausted:
      if (!endPacket) {
        return Finish(UpgradePhase::Succeeded, kUpgradeSucceededText, MessageButtons::OkCancel);
      }
      // The image stays open until the collector's verdict.
      phase_ = UpgradePhase::EndSent;
      return {BuildNbEndPacket(packet_, static_cast<std::uint32_t>(transfer_.FileSize()),
                               transfer_.RunningSum()),
              {}};
    case BlockStatus::Failed:
      phase_ = UpgradePhase::Failed;
      return {{}, std::move(block.message)};
    case BlockStatus::NotOpen:
      break;
  }
  return {};
}

UpgradeStep NbUpgrade::Finish(UpgradePhase phase, std::string_view text, MessageButtons buttons) {
  transfer_.Close();
  phase_ = phase;
  return {{}, {std::string(text), buttons, false}};
}

}  // namespace tarnwick

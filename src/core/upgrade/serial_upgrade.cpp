#include "upgrade/serial_upgrade.h"

#include "upgrade/upgrade_texts.h"

namespace tarnwick {

namespace {

std::span<std::uint8_t, kImageBlockSize> DataArea(std::array<std::uint8_t, kSerialPacketMax>& p) {
  return std::span<std::uint8_t, kSerialPacketMax>(p).subspan<kSerialDataOffset, kImageBlockSize>();
}

}  // namespace

UpgradeStep SerialUpgrade::Start(std::string_view pathText) {
  UpgradeStep stop;
  std::size_t count = 0;
  if (!Restart(pathText, stop) || !ReadFirstBlock(DataArea(packet_), count, stop)) return stop;
  return {FinishSerialDataPacket(packet_, count), {}};
}

UpgradeStep SerialUpgrade::OnReply(std::uint8_t code, std::span<const std::uint8_t> message) {
  if (code == kSerialBlockCode) {
    const bool accepted = message.size() > kSerialReplyResultOffset &&
                          message[kSerialReplyResultOffset] == kSerialBlockAccepted;
    return accepted ? OnBlockAccepted() : UpgradeStep{};
  }
  if (code == kSerialFinalCode) {
    transfer_.ResetSum();
    if (phase_ == UpgradePhase::EndSent) phase_ = UpgradePhase::Succeeded;
    return {{}, {std::string(kUpgradeSucceededText), MessageButtons::OkCancel, false}};
  }
  return {};
}

UpgradeStep SerialUpgrade::OnBlockAccepted() {
  // After "STOP升级" or the end packet there is nothing to read, and the end packet must not
  // go out twice.
  if (!transfer_.FileOpen()) return {};
  BlockRead block = transfer_.ReadNextBlock(DataArea(packet_));
  switch (block.status) {
    case BlockStatus::Data:
      phase_ = UpgradePhase::Sending;
      transfer_.StepProgress();
      return {FinishSerialDataPacket(packet_, block.count), {}};
    case BlockStatus::Exhausted: {
      auto end = BuildSerialEndPacket(packet_, transfer_.RunningSum(),
                                      static_cast<std::uint32_t>(transfer_.FileSize()));
      transfer_.Close();
      phase_ = UpgradePhase::EndSent;
      return {end, {}};
    }
    case BlockStatus::Failed:
      phase_ = UpgradePhase::Failed;
      return {{}, std::move(block.message)};
    case BlockStatus::NotOpen:
      break;
  }
  return {};
}

}  // namespace tarnwick

// The serial firmware upgrade fed replies a fuzzer chooses; see upgrade_run.h for the oracle.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/upgrade_run.h"
#include "upgrade/serial_packets.h"
#include "upgrade/serial_upgrade.h"

namespace {

using namespace tarnwick;
using Bytes = std::vector<std::uint8_t>;

struct SerialProtocol {
  using Upgrade = SerialUpgrade;
  static constexpr std::uint8_t kReplyStart = 0x5E;
  static constexpr std::uint8_t kReplyEnd = 0x0A;

  static std::uint8_t CodeOf(const Bytes& m) { return m.size() > 8 ? m[8] : 0; }
  static std::uint8_t ResultOf(const Bytes& m) {
    return m.size() > kSerialReplyResultOffset ? m[kSerialReplyResultOffset] : 0;
  }
  // 5E FF x6 B4, code, 00 01, result, two check bytes, 0A.
  static Bytes MadeReply(std::uint8_t choice) {
    static constexpr std::uint8_t kCodes[] = {kSerialBlockCode, kSerialFinalCode, 0x07, 0x00};
    static constexpr std::uint8_t kResults[] = {kSerialBlockAccepted, 0x00, 0x02, 0xFF};
    return {0x5E, 0xFF, 0xFF,
            0xFF, 0xFF, 0xFF,
            0xFF, 0xB4, kCodes[choice & 3],
            0x00, 0x01, kResults[(choice >> 2) & 3],
            0x12, 0x34, 0x0A};
  }
  static bool AcksBlock(const Bytes& m) {
    return CodeOf(m) == kSerialBlockCode && m.size() > kSerialReplyResultOffset &&
           ResultOf(m) == kSerialBlockAccepted;
  }
  static bool ClosesWithSuccess(const Bytes& m, UpgradePhase phase, bool checkResult) {
    return phase == UpgradePhase::EndSent && CodeOf(m) == kSerialFinalCode &&
           (!checkResult ||
            (m.size() > kSerialReplyResultOffset && ResultOf(m) == kSerialBlockAccepted));
  }
  static Bytes DataOf(std::span<const std::uint8_t> packet) {
    tarnwick::fuzz::Require(packet.size() >= kSerialPacketOverhead && packet[0] == 0x5E &&
                            packet.back() == 0x0A);
    if (packet[8] != kSerialBlockCode) return {};
    const std::size_t n = std::size_t{packet[9]} << 8 | packet[10];
    tarnwick::fuzz::Require(n > 0 && packet.size() == n + kSerialPacketOverhead);
    return Bytes(packet.begin() + kSerialDataOffset, packet.begin() + kSerialDataOffset + n);
  }
};

}  // namespace

// Input: a flag byte (bit 0: the final reply's result must be 01), the image size (2 bytes),
// then events (see upgrade_run.h).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return tarnwick::fuzz::RunUpgrade<SerialProtocol>(data, size);
}

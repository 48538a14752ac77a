// The NB collector upgrade fed replies a fuzzer chooses; see upgrade_run.h for the oracle.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "fuzz/upgrade_run.h"
#include "upgrade/nb_packets.h"
#include "upgrade/nb_upgrade.h"

namespace {

using namespace tarnwick;
using Bytes = std::vector<std::uint8_t>;

bool HasLetters(const Bytes& m, std::string_view letters) {
  return m.size() >= kNbReplyLettersOffset + 3 &&
         std::equal(letters.begin(), letters.end(), m.begin() + kNbReplyLettersOffset,
                    [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

struct NbProtocol {
  using Upgrade = NbUpgrade;
  static constexpr std::uint8_t kReplyStart = 0xFA;
  static constexpr std::uint8_t kReplyEnd = 0x0D;

  static std::uint8_t CodeOf(const Bytes& m) { return m.size() > 2 ? m[2] : 0; }
  // FA 80, kind, 00, three letters, a sum byte, 0D.
  static Bytes MadeReply(std::uint8_t choice) {
    static constexpr std::uint8_t kKinds[] = {kNbKindEnd, kNbKindNoEnd, 0x00, 0xEE};
    static constexpr std::string_view kLetters[] = {"ACK", "ECK", "DCK", "ACX"};
    Bytes out{0xFA, 0x80, kKinds[choice & 3], 0x00};
    const std::string_view letters = kLetters[(choice >> 2) & 3];
    out.insert(out.end(), letters.begin(), letters.end());
    out.push_back(choice >> 4);
    out.push_back(0x0D);
    return out;
  }
  static bool AcksBlock(const Bytes& m) {
    return (CodeOf(m) == kNbKindEnd || CodeOf(m) == kNbKindNoEnd) && HasLetters(m, "ACK");
  }
  // The EF kind's verdict on the end packet; or the F3 kind's ACK that finds the image
  // exhausted, also when an EF "ACK" had sent the end packet before.
  static bool ClosesWithSuccess(const Bytes& m, UpgradePhase phase, bool) {
    if (CodeOf(m) == kNbKindEnd && HasLetters(m, "ECK")) return phase == UpgradePhase::EndSent;
    return CodeOf(m) == kNbKindNoEnd && HasLetters(m, "ACK") &&
           (phase == UpgradePhase::Sending || phase == UpgradePhase::EndSent);
  }
  static Bytes DataOf(std::span<const std::uint8_t> packet) {
    tarnwick::fuzz::Require(packet.size() >= kNbPacketOverhead && packet[0] == 0xFA &&
                            packet.back() == 0x0D);
    if (packet[3] == kNbEndMarker) return {};
    const std::size_t n = std::size_t{packet[4]} << 8 | packet[5];
    tarnwick::fuzz::Require(n > 0 && packet.size() == n + kNbPacketOverhead);
    return Bytes(packet.begin() + kNbDataOffset, packet.begin() + kNbDataOffset + n);
  }
};

}  // namespace

// Input: a flag byte, the image size (2 bytes), then events (see upgrade_run.h).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return tarnwick::fuzz::RunUpgrade<NbProtocol>(data, size);
}

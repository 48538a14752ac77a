// Smoke LoRa and NB write payloads and their frames.
#include "protocol/smoke_payload.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/protocol/encode_test_support.h"
#include "link/frame.h"
#include "protocol/combo_entries.h"
#include "protocol/frame_types.h"

namespace tarnwick {
namespace {

using testing::Bytes;
using testing::Ok;
using testing::ValuesWith;

using Set = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// The LoRa area's values with those of `set`, written.
EncodeResult<Payload> LoraWrite(Set set = {}) {
  // Unset keys keep the page's defaults, so a test names just the fields it is about.
  return EncodeSide(TerminalKind::Smoke, RadioSide::Lora,
                    ValuesWith(TerminalKind::Smoke, RadioSide::Lora, set));
}

// The NB side has its own payload, ten bytes against the LoRa side's twelve, so each side is
// encoded by its own call and sent in its own frame.
EncodeResult<Payload> NbWrite(Set set) {
  return EncodeSide(TerminalKind::Smoke, RadioSide::Nb,
                    ValuesWith(TerminalKind::Smoke, RadioSide::Nb, set));
}

// Wraps a payload as it goes over the wire: 5E, four FF bytes, the type, the code, the payload
// length, the payload, a checksum and 16. The checksum is the low byte of the sum of everything
// before it; for the default write that is 10 hex.
std::vector<std::uint8_t> Frame(std::uint8_t code, const Payload& payload) {
  return BuildFrame(frame_type::kSmoke, code, std::span<const std::uint8_t>(payload)).value();
}

TEST(SmokeLoraWrite, Defaults) {
  const Payload p = Ok(LoraWrite());
  EXPECT_EQ(p.size(), kSmokeLoraWriteSize);
  EXPECT_EQ(p, Bytes("00 00 00 00 6C 80 12 0C 08 00 06 00"));
  EXPECT_EQ(Frame(frame_code::kWriteConfig, p),
            Bytes("5E FF FF FF FF B1 E1 0C 00 00 00 00 6C 80 12 0C 08 00 06 00 10 16"));
}

TEST(SmokeLoraWrite, WorkedExample) {
  // 12345678 is 00 BC 61 4E, high byte first. The frequency bytes fit 470000000 / 61.035 =
  // 7700499.7 with the fraction dropped, 75 80 13. The breathing time accounts for 09 07; then
  // come the network address 05, Level3 as 02 and 15s as 05.
  const auto p = LoraWrite({{"frequency", "470"},
                            {"breathing_time", "8ms"},
                            {"node_address", "12345678"},
                            {"network_address", "5"},
                            {"power", "Level3"},
                            {"collection_frequency", "15s"}});
  EXPECT_EQ(Ok(p), Bytes("00 BC 61 4E 75 80 13 09 07 05 02 05"));
}

// The code is not simply the seconds divided by three: 9s gives 3 and 15s gives 5, but 3s gives 0.
// Entries -1 and 3 share that 0.
TEST(CollectionFrequencyCode, Table) {
  EXPECT_EQ(CollectionFrequencyCode(0), 0);   // "3s"
  EXPECT_EQ(CollectionFrequencyCode(1), 3);   // "9s"
  EXPECT_EQ(CollectionFrequencyCode(2), 5);   // "15s"
  EXPECT_EQ(CollectionFrequencyCode(-1), 0);  // no item selected
  EXPECT_EQ(CollectionFrequencyCode(3), 0);
  for (int entry : {0, 1, 2, -1}) {
    // Going through the page's text ties the combo's wording to the code table: a changed entry
    // text would fail here. The code is the payload's last byte.
    const std::string text = testing::EntryText(combo_entries::kCollectionFrequency, entry);
    EXPECT_EQ(Ok(LoraWrite({{"collection_frequency", text}})).back(),
              CollectionFrequencyCode(entry));
  }
}

TEST(SmokeLoraWrite, EdgeCases) {
  Payload p = Ok(LoraWrite({{"frequency", "433.92"}}));
  // 433920000 / 61.035 = 7109363.5, which drops to 6C 7A F3 in bytes 4 to 6.
  EXPECT_EQ(Payload(p.begin() + 4, p.begin() + 7), Bytes("6C 7A F3"));
  p = Ok(LoraWrite({{"node_address", "2147483647"}}));
  EXPECT_EQ(Payload(p.begin(), p.begin() + 4), Bytes("7F FF FF FF"));
  EXPECT_EQ(ErrorOf(LoraWrite({{"breathing_time", "128ms"}}))->field, "呼吸时间:");
}

TEST(SmokeNbWrite, WorkedExample) {
  const Payload p = Ok(NbWrite(
      {{"device_address", "1234"}, {"server_address", "10.1.2.3"}, {"remote_port", "6666"}}));
  EXPECT_EQ(p.size(), kSmokeNbWriteSize);
  EXPECT_EQ(p, Bytes("00 00 04 D2 0A 01 02 03 1A 0A"));
  EXPECT_EQ(Frame(frame_code::kNbWriteConfig, p),
            Bytes("5E FF FF FF FF B1 D1 0A 00 00 04 D2 0A 01 02 03 1A 0A F0 16"));
}

TEST(SmokeNbWrite, EdgeCases) {
  // No port is given, so 1A 0A is the page's default, 6666.
  EXPECT_EQ(Ok(NbWrite({{"server_address", "192.168.0.1"}})),
            Bytes("00 00 00 00 C0 A8 00 01 1A 0A"));
  EXPECT_EQ(Ok(NbWrite({{"server_address", "192.168.0.1"}, {"remote_port", "65535"}})),
            Bytes("00 00 00 00 C0 A8 00 01 FF FF"));
  // The read-back shows the device address as a signed number; it writes the same bytes back.
  EXPECT_EQ(Ok(NbWrite({{"server_address", "192.168.0.1"},
                        {"remote_port", "65535"},
                        {"device_address", "-001"}})),
            Bytes("FF FF FF FF C0 A8 00 01 FF FF"));
}

// Mend: an empty server field is refused rather than sent as 0, and names which field.
TEST(SmokeNbWrite, EmptyServerFieldIsRefused) {
  const auto r = NbWrite({{"server_address", "192.168..1"}});
  ASSERT_TRUE(IsError(r));
  EXPECT_EQ(r.error().field, "ip:");
  EXPECT_EQ(r.error().key, "server_address");
  EXPECT_EQ(r.error().side, RadioSide::Nb);
  // Parts are counted from one: between the two adjacent dots lies part 3.
  EXPECT_NE(r.error().message.Text().find("第3段"), std::string::npos) << r.error().message.Text();
  EXPECT_NE(r.error().message.Text().find("0~255"), std::string::npos) << r.error().message.Text();
}

TEST(SmokeFrames, NoPayloadRequests) {
  EXPECT_EQ(BuildFrame(frame_type::kSmoke, frame_code::kNbReboot).value(),
            Bytes("5E FF FF FF FF B1 D4 01 00 E0 16"));
  for (std::uint8_t code :
       {frame_code::kReadConfig, frame_code::kReadVersion, frame_code::kNbReadConfig,
        frame_code::kNbReadVersion, frame_code::kNbUpgrade, frame_code::kNbSignal}) {
    // Eight bytes of head, one payload byte and two of tail: a request without data still has
    // length 1 and a single 00, as in the reboot frame above.
    EXPECT_EQ(BuildFrame(frame_type::kSmoke, code).value().size(), 11u);
  }
}

}  // namespace
}  // namespace tarnwick

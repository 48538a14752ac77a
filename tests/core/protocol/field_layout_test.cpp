// The byte places of each side's description: they cover the write payload and the
// configuration reply exactly, with no gap and no overlap, so that a field added to a page
// without its bytes, or at bytes another field holds, is caught here.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kind/kind_table.h"
#include "protocol/angle_payload.h"
#include "protocol/field_schema.h"
#include "protocol/humidity_payload.h"
#include "protocol/level_payload.h"
#include "protocol/smoke_payload.h"
#include "protocol/vibration_payload.h"

namespace tarnwick {
namespace {

// The total sizes one side's byte places must add up to. They come from the payload constants, not
// from the field descriptions, so the two can be checked against each other.
struct SideSizes {
  TerminalKind kind;
  RadioSide side;
  std::size_t write;  // with an empty sensor command
  std::size_t reply;
};

// Only the level sides have a reply size that differs from the write size. A side added to the
// program needs a row here, or EverySideHasItsSizes fails.
constexpr SideSizes kSizes[] = {
    {TerminalKind::Th, RadioSide::Lora, kHumidityWriteSize, kHumidityWriteSize},
    {TerminalKind::Smoke, RadioSide::Lora, kSmokeLoraWriteSize, kSmokeLoraWriteSize},
    {TerminalKind::Smoke, RadioSide::Nb, kSmokeNbWriteSize, kSmokeNbWriteSize},
    {TerminalKind::Angle, RadioSide::Lora, kAngleWriteSize, kAngleWriteSize},
    {TerminalKind::Level, RadioSide::Lora, kLevelLoraFixedSize, kLevelLoraReplySize},
    {TerminalKind::Level, RadioSide::Nb, kLevelNbFixedSize, kLevelNbReplySize},
    {TerminalKind::Vibration, RadioSide::Lora, kVibrationWriteSize, kVibrationWriteSize},
};

// The bytes from `at` up to but not including `at + width`; `what` is used only in messages.
struct Span {
  std::size_t at;
  std::size_t width;
  std::string what;
};

// "" when the spans tile [0, size) exactly, else what is wrong.
std::string Tiling(std::vector<Span> spans, std::size_t size) {
  // Sorting lets the fields come in any order; after it, `next` is the first byte not yet covered.
  // Places 0 to 1 and 3 in a size of 4 give "gap before ... at 2".
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.at < b.at; });
  std::size_t next = 0;
  for (const Span& s : spans) {
    // An empty span would otherwise slip through: placed exactly at `next` it makes neither a gap
    // nor an overlap.
    if (s.width == 0) return s.what + " has no bytes";
    if (s.at < next) return s.what + " overlaps the field before it at " + std::to_string(s.at);
    if (s.at > next) return "gap before " + s.what + " at " + std::to_string(next);
    next = s.at + s.width;
  }
  // Catches both a tail that no field covers and a last field that runs past the end.
  if (next != size) return "ends at " + std::to_string(next) + ", not " + std::to_string(size);
  return {};
}

std::vector<Span> Places(TerminalKind kind, RadioSide side, bool reply) {
  std::vector<Span> spans;
  for (const SettingField& f : SectionFields(kind, side)) {
    const BytePlace& p = reply ? f.encoding.reply : f.encoding.write;
    spans.push_back({p.at, p.width, std::string(f.key)});
  }
  // Fixed bytes belong to no setting but take up room, so without them the tiling would show gaps.
  // They are counted in the write and in the reply alike.
  for (const FixedByte& b : SectionFixedBytes(kind, side)) spans.push_back({b.at, 1, "fixed byte"});
  return spans;
}

TEST(FieldLayout, EverySideHasItsSizes) {
  for (TerminalKind kind : kTerminalKinds) {
    for (RadioSide side : {RadioSide::Lora, RadioSide::Nb}) {
      const bool listed =
          std::any_of(std::begin(kSizes), std::end(kSizes),
                      [&](const SideSizes& s) { return s.kind == kind && s.side == side; });
      // The tiling tests walk only kSizes, so this keeps the list complete: a side has a row
      // exactly when HasSide says it exists, and exactly then it has fields.
      EXPECT_EQ(listed, HasSide(kind, side)) << KindName(kind) << " " << static_cast<int>(side);
      EXPECT_EQ(SectionFields(kind, side).empty(), !HasSide(kind, side)) << KindName(kind);
    }
  }
}

TEST(FieldLayout, WritePlacesTileTheWritePayload) {
  for (const SideSizes& s : kSizes) {
    // Comparing with "" makes a failure print what is wrong and at which byte.
    EXPECT_EQ(Tiling(Places(s.kind, s.side, false), s.write), "")
        << KindName(s.kind) << " " << static_cast<int>(s.side);
  }
}

TEST(FieldLayout, ReplyPlacesTileTheConfigurationReply) {
  for (const SideSizes& s : kSizes) {
    EXPECT_EQ(Tiling(Places(s.kind, s.side, true), s.reply), "")
        << KindName(s.kind) << " " << static_cast<int>(s.side);
  }
}

TEST(FieldLayout, ASensorCommandHoldsItsCountAndTheWholeArea) {
  for (RadioSide side : {RadioSide::Lora, RadioSide::Nb}) {
    const SettingField* f = FindField(TerminalKind::Level, side, "sensor_command");
    ASSERT_NE(f, nullptr);
    // The write place covers just the count, since the command's bytes vary in number and follow
    // it; the reply always reserves the full area behind the count.
    EXPECT_EQ(f->encoding.write.width, 1u);
    EXPECT_EQ(f->encoding.reply.width, 1 + kSensorCommandArea);
  }
}

TEST(FieldLayout, AFieldIsCheckedBeforeAnEarlierFieldOfItsSide) {
  for (const SideSizes& s : kSizes) {
    const auto fields = SectionFields(s.kind, s.side);
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (fields[i].checkBefore.empty()) continue;
      // The search ends before field i, so getting `earlier` back means not found. A checkBefore
      // that names the field itself, a later one or an unknown key fails.
      const auto earlier = fields.begin() + static_cast<std::ptrdiff_t>(i);
      EXPECT_NE(std::find_if(fields.begin(), earlier,
                             [&](const SettingField& f) { return f.key == fields[i].checkBefore; }),
                earlier)
          << KindName(s.kind) << " " << fields[i].key;
    }
  }
}

}  // namespace
}  // namespace tarnwick

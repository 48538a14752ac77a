// The description of the settings is complete (every field of every side has a key, a label and
// a type, a whole number has its bounds, a combo its entries) and it is what the encoders
// check: a whole number at either bound is written, one past it is refused naming the field's
// label and the range the description states.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "kind/kind_table.h"
#include "protocol/field_check.h"
#include "protocol/field_schema.h"
#include "protocol/side_encoder.h"

namespace tarnwick {
namespace {

// Runs over kTerminalKinds and both sides, so a kind or field added to the tables is checked
// without a change here. SectionFields supplies the fields and is empty for a side the kind lacks,
// which makes the inner loops pass over it. The same entries are then held against FindField and
// EncodeSection, so description and encoder cannot drift apart unnoticed.
constexpr RadioSide kSides[] = {RadioSide::Lora, RadioSide::Nb};

// One loop covers many fields, so each failure has to say which one it met.
std::string Where(TerminalKind kind, RadioSide side, const SettingField& field) {
  return std::string(KindName(kind)) + " " + std::string(SideName(side)) + " " +
         std::string(field.key);
}

TEST(FieldSchema, EverySideOfEveryKindIsDescribed) {
  for (TerminalKind kind : kTerminalKinds) {
    for (RadioSide side : kSides) {
      EXPECT_EQ(SectionFields(kind, side).empty(), !HasSide(kind, side))
          << KindName(kind) << " " << SideName(side);
    }
  }
}

TEST(FieldSchema, EveryFieldHasKeyLabelTypeAndWhatItsTypeNeeds) {
  for (TerminalKind kind : kTerminalKinds) {
    for (RadioSide side : kSides) {
      // Started afresh for each side: a key must be unique within its section, but may appear in
      // another.
      std::set<std::string_view> keys;
      for (const SettingField& f : SectionFields(kind, side)) {
        const std::string where = Where(kind, side, f);
        EXPECT_FALSE(f.key.empty()) << where;
        EXPECT_TRUE(keys.insert(f.key).second) << where << ": key twice";
        // Stops the test here, because building a string_view from a null pointer on the next line
        // is undefined.
        ASSERT_NE(f.label, nullptr) << where;
        EXPECT_FALSE(std::string_view(f.label).empty()) << where;
        // Compares addresses, so the lookup has to return this very entry; of two entries with one
        // key it could find only one.
        EXPECT_EQ(FindField(kind, side, f.key), &f) << where;
        switch (f.type) {
          case FieldType::Whole:
          case FieldType::ServerAddress:
            // Bounds left equal, such as both zero, fail as well.
            EXPECT_LT(f.lo, f.hi) << where << ": no bounds";
            break;
          case FieldType::Frequency:
          case FieldType::Decimal:
            EXPECT_FALSE(f.shownRange.empty()) << where << ": no range";
            break;
          case FieldType::Combo:
            EXPECT_FALSE(f.entries.empty()) << where << ": no entries";
            break;
          // With no default label, a compiler that warns about unhandled enum values points out a
          // type added later.
          case FieldType::Switch:
          case FieldType::HexBytes:
            break;
        }
      }
    }
  }
}

TEST(FieldSchema, EncodersKeepTheDescribedBoundsAndNameTheLabel) {
  for (TerminalKind kind : kTerminalKinds) {
    for (RadioSide side : kSides) {
      for (const SettingField& f : SectionFields(kind, side)) {
        if (f.type != FieldType::Whole) continue;
        const std::string where = Where(kind, side, f);
        // Fresh defaults for each field, so the field under test is the only one that can be
        // refused.
        FieldValues values = DefaultSection(kind, side);
        for (const std::int64_t bound : {f.lo, f.hi}) {
          values[std::string(f.key)] = std::to_string(bound);
          const auto ok = EncodeSection(kind, side, values);
          EXPECT_TRUE(ok.ok()) << where << " = " << bound << ": "
                               << (ok.ok() ? "" : ok.error().message.Text());
        }
        values[std::string(f.key)] = std::to_string(f.hi + 1);
        const auto refused = EncodeSection(kind, side, values);
        ASSERT_FALSE(refused.ok()) << where << " = hi + 1";
        EXPECT_EQ(refused.error().field, std::string_view(f.label)) << where;
        // The message uses the range as the page shows it where one is given, otherwise the
        // bounds: 1 and 10 read as 1~10.
        const std::string range = f.shownRange.empty()
                                      ? std::to_string(f.lo) + "~" + std::to_string(f.hi)
                                      : std::string(f.shownRange);
        EXPECT_EQ(refused.error().message.Text(), "超出范围，允许范围 " + range) << where;
      }
    }
  }
}

TEST(FieldSchema, ComboWithoutSelectionIsRefusedNamingTheLabel) {
  const SettingField& power = setting_fields::kPower;
  // The check returns an error or nothing, so false means accepted. 6 is the last power entry, 7
  // is one past it, and -1 stands for no selection.
  EXPECT_FALSE(CheckComboEntry(6, power));
  const auto refused = CheckComboEntry(7, power);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->field, "发送功率:");
  EXPECT_EQ(refused->message.Text(), "未选择有效的选项");
  EXPECT_TRUE(CheckComboEntry(-1, power));
}

}  // namespace
}  // namespace tarnwick

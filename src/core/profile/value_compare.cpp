/*
 * Decides whether two setting texts mean the same by reading both into the value their field type
 * calls for. CompareSection walks the fields of a side and asks SameSetting, which picks the
 * reader for the type and hands it to SameBy. A reader gives nullopt for text it cannot read, and
 * the comparison then falls back to the texts themselves.
 */
#include "profile/value_compare.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>

#include "decode/value_text.h"
#include "protocol/field_check.h"
#include "protocol/radio_block.h"
#include "protocol/sensor_command.h"
#include "protocol/vibration_payload.h"
#include "text/number_text.h"

namespace tarnwick {
namespace {

std::optional<std::int64_t> Whole(std::string_view text) {
  // The limits are those of the type, not of the field, so a number outside the field's range is
  // still compared as a number.
  const auto v = ParseWholeNumber(text, std::numeric_limits<std::int64_t>::min(),
                                  std::numeric_limits<std::int64_t>::max());
  if (!v.ok()) return std::nullopt;
  return v.value();
}

// The two-decimal text the register shows, the same for every text giving that register and
// for the text a read-back shows of it.
std::optional<std::string> FrequencyShown(std::string_view text) {
  const auto reg = EncodeFrequencyRegister(text);
  if (!reg.ok()) return std::nullopt;
  return FormatFrequencyRegister(static_cast<std::uint32_t>(reg.value()));
}

// The single-precision value, as a read-back shows it.
std::optional<std::string> ThresholdShown(std::string_view text) {
  // These stay texts, so "nan" equals "nan", which two NaN values would not.
  if (text == "nan" || text == "inf" || text == "-inf") return std::string(text);
  const auto v = ParseDecimalNumber(text);
  if (!v.ok()) return std::nullopt;
  return FormatAxisThreshold(ToSingle(v.value()));
}

std::optional<std::array<std::int64_t, 4>> Address(std::string_view text) {
  const auto fields = SplitServerAddress(text);
  if (!fields) return std::nullopt;
  std::array<std::int64_t, 4> out{};
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Parts compare as numbers, so 001 equals 1; one part that does not read fails the whole
    // address.
    const auto v = Whole((*fields)[i]);
    if (!v) return std::nullopt;
    out[i] = *v;
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> Bytes(std::string_view text) {
  const auto v = ParseSensorCommand(text);
  if (!v.ok()) return std::nullopt;
  return v.value();
}

// Equal when both texts read as the same value; texts that do not read compare as texts.
template <class F>
bool SameBy(F read, std::string_view a, std::string_view b) {
  const auto x = read(a);
  const auto y = read(b);
  // If only one text reads, the texts decide: "5" against "" is a difference, while two identical
  // unreadable texts are equal.
  if (x && y) return *x == *y;
  return a == b;
}

}  // namespace

bool SameSetting(const SettingField& field, std::string_view a, std::string_view b) {
  switch (field.type) {
    case FieldType::Whole:
      return SameBy(Whole, a, b);
    case FieldType::Frequency:
      return SameBy(FrequencyShown, a, b);
    case FieldType::Decimal:
      return SameBy(ThresholdShown, a, b);
    case FieldType::ServerAddress:
      return SameBy(Address, a, b);
    case FieldType::HexBytes:
      return SameBy(Bytes, a, b);
    case FieldType::Combo:
    case FieldType::Switch:
      return a == b;
  }
  return a == b;
}

std::vector<FieldDifference> CompareSection(TerminalKind kind, RadioSide side,
                                            const FieldValues& written,
                                            const FieldValues& readBack) {
  std::vector<FieldDifference> out;
  for (const SettingField& field : SectionFields(kind, side)) {
    const auto w = written.find(field.key);
    const auto r = readBack.find(field.key);
    // A key missing on either side is passed over, not reported as a difference.
    if (w == written.end() || r == readBack.end()) continue;
    if (!SameSetting(field, w->second, r->second)) {
      // The difference carries the texts as given, not the values read from them.
      out.push_back(FieldDifference{side, std::string(field.key), w->second, r->second});
    }
  }
  return out;
}

}  // namespace tarnwick

#pragma once
// The checks a typed value passes before it is written to a terminal, with the label, bounds
// and stated range of its field's description: a whole number within what its field's bytes
// carry (narrowed where the page or the quantity says so), or a decimal number. A refusal
// names the field and the allowed range, so the user knows what to type.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/encode_result.h"
#include "protocol/field_schema.h"
#include "text/translate_noop.h"

namespace tarnwick {

// The value of a whole decimal text within [field.lo, field.hi], or an error naming the field:
// empty, not a whole number, or out of range, each with the allowed range (the field's stated
// range, else "lo~hi").
[[nodiscard]] EncodeResult<std::int64_t> CheckWholeNumber(std::string_view text,
                                                          const SettingField& field);

// The same for a value a person typed (on the command line): held to the range the refusal
// states, so the negative forms of a read-back address are refused there.
[[nodiscard]] EncodeResult<std::int64_t> CheckTypedWholeNumber(std::string_view text,
                                                               const SettingField& field);

// The value of a decimal text ("470.5"), or an error naming the field: empty or not a number,
// with the field's stated range. The caller checks the value.
[[nodiscard]] EncodeResult<double> CheckDecimalNumber(std::string_view text,
                                                      const SettingField& field);

// The refusal of a value outside the field's stated range, for checks the caller makes itself.
[[nodiscard]] EncodeError OutOfRangeError(const SettingField& field);

// The four fields of a server address a.b.c.d (left field first) -> a, b, c, d, each within
// the field's bounds. An empty field is refused like any other value outside 0~255: the
// control shows it empty, and sending 0 for it would write an address the user never saw.
[[nodiscard]] EncodeResult<std::array<std::uint8_t, 4>> CheckServerAddress(
    const std::array<std::string, 4>& fields, const SettingField& field);

// "a.b.c.d" -> the four fields; nullopt unless there are exactly four, split at the dots.
[[nodiscard]] std::optional<std::array<std::string, 4>> SplitServerAddress(std::string_view text);

// The refusal of a combo's entry index that selects none of the field's entries; nullopt when
// it selects one.
[[nodiscard]] std::optional<EncodeError> CheckComboEntry(int entry, const SettingField& field);

// A refusal's message: the fault (words) and the allowed range (data), and for a server address
// the field's number (from 1) before it.
inline constexpr char kRangeFormat[] = QT_TRANSLATE_NOOP("core", "%1，允许范围 %2");
inline constexpr char kSegmentFormat[] = QT_TRANSLATE_NOOP("core", "第%1段");

}  // namespace tarnwick

#pragma once
// The hand-written conversions between numbers and the texts the pages and terminals use, in
// one place. They follow the C library's rules the terminals' tools were written against
// (atoi, strtod, "%02X "), but never depend on the C locale.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/result.h"

namespace tarnwick {

// '0'-'9', 'A'-'F', 'a'-'f' -> 0..15; anything else -1.
[[nodiscard]] int HexDigitValue(char c);

// Decimal text -> int: leading white space and a sign accepted, stops at first non-digit,
// empty/non-numeric 0, clamps to int32 range.
[[nodiscard]] std::int32_t TextToInt(std::string_view text);
// Decimal text -> double (strtod semantics, empty -> 0). Independent of the C locale: the
// decimal point is always '.', whatever setlocale() the GUI toolkit has made.
[[nodiscard]] double TextToDouble(std::string_view text);

// Why a text the user typed is not the number a field needs.
enum class NumberFault { Empty, NotNumber, OutOfRange };

// A whole decimal number and nothing else: blanks around it, an optional sign, then digits
// (leading zeros allowed). Unlike TextToInt nothing is skipped or clamped: "12abc" and "1e3" are
// not numbers, and a value outside [lo, hi] is OutOfRange.
[[nodiscard]] Result<std::int64_t, NumberFault> ParseWholeNumber(std::string_view text,
                                                                 std::int64_t lo, std::int64_t hi);

// A decimal number and nothing else: blanks around it, an optional sign, digits with at most
// one '.', at least one digit ("470.5", "470.", ".5"); no exponent. Locale independent.
[[nodiscard]] Result<double, NumberFault> ParseDecimalNumber(std::string_view text);

// Each byte as two capital hex digits and a space ("01 03 " for 01 03); empty for no bytes.
[[nodiscard]] std::string FormatHexBytes(std::span<const std::uint8_t> bytes);

}  // namespace tarnwick

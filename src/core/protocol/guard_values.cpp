/*
 * Parses the two guard texts into bytes, giving either the full array or nullopt, never a part.
 * The settings are then laid over the defaults one value at a time, so a text that fails to parse
 * does not undo the other's override.
 */
#include "protocol/guard_values.h"

#include <string>

#include "text/number_text.h"

namespace tarnwick {

std::optional<std::array<std::uint8_t, 2>> ParseUpgradeGuard(std::string_view text) {
  std::string digits;
  for (const char c : text) {
    if (c != ' ') digits.push_back(c);
  }
  // Spaces are already gone, so "0 x A5 5A" loses its prefix too; a lone "0x" leaves nothing and
  // fails the length test.
  if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    digits.erase(0, 2);
  }
  if (digits.size() != 4) return std::nullopt;
  std::array<std::uint8_t, 2> out{};
  for (std::size_t i = 0; i < 2; ++i) {
    const int hi = HexDigitValue(digits[2 * i]);
    const int lo = HexDigitValue(digits[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // The first digit is the high half: "A5" gives 10 * 16 + 5 = 165.
    out[i] = static_cast<std::uint8_t>((hi << 4) | lo);
  }
  return out;
}

std::optional<std::array<std::uint8_t, 4>> ParseTestGuard(std::string_view text) {
  if (text.size() != 4) return std::nullopt;
  std::array<std::uint8_t, 4> out{};
  for (std::size_t i = 0; i < 4; ++i) {
    if (text[i] < 'A' || text[i] > 'Z') return std::nullopt;
    out[i] = static_cast<std::uint8_t>(text[i]);
  }
  return out;
}

GuardValues GuardValuesFromSettings(std::optional<std::string_view> upgrade_text,
                                    std::optional<std::string_view> test_text,
                                    GuardValues defaults) {
  GuardValues out = defaults;
  if (upgrade_text) {
    if (const auto v = ParseUpgradeGuard(*upgrade_text)) out.upgrade = *v;
  }
  if (test_text) {
    if (const auto v = ParseTestGuard(*test_text)) out.test = *v;
  }
  return out;
}

}  // namespace tarnwick

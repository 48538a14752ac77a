/*
 * Turns the radio block's bytes into what the controls show, and a frequency text into its
 * register value. DecodeRadioBlock cuts the block at fixed offsets and passes the pieces to the
 * Format functions and BreathingEntry. For the frequency, 470.5 encodes to 7708691 (0x75A013),
 * which decodes to about 470.501 and shows as "470.50".
 */
#include "protocol/radio_block.h"

#include "protocol/field_check.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include "text/translate_noop.h"

namespace tarnwick {

std::string FormatAddress8(std::int32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08d", static_cast<int>(v));
  return buf;
}

std::string FormatFrequencyRegister(std::uint32_t reg24) {
  const double m = static_cast<double>(reg24 & 0xFFFFFFu) / 1000000.0 * kFrequencyDecodeStep;
  // Whole MHz and hundredths are cut apart first because to_chars alone would round: 470.506 has
  // to show 470.50, not 470.51.
  const auto w = static_cast<std::int64_t>(m);
  const auto h = static_cast<std::int64_t>((m - static_cast<double>(w)) * 100.0);
  const double shown = static_cast<double>(w) + static_cast<double>(h) / 100.0;
  // to_chars, not printf: the C locale's decimal separator must not turn "." into ",".
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, shown, std::chars_format::fixed, 2);
  return std::string(buf, r.ptr);
}

int BreathingEntry(std::uint8_t a, std::uint8_t b) {
  // Subtracting 7 gives entries 0 to 3 (0x0A -> 3); two entries share the first byte 0x0C, so the
  // second byte tells them apart.
  int entry = a - 7;
  if (a == 12 && b == 8) {
    entry = 4;
  } else if (a == 12 && b == 7) {
    entry = 5;
  }
  return (entry >= 0 && entry < kBreathingEntries) ? entry : -1;
}

RadioView DecodeRadioBlock(std::span<const std::uint8_t, 11> block) {
  RadioView view;
  // Widened before the shift, since a byte of 0x80 or more promoted to int would shift into the
  // sign bit.
  const std::uint32_t node = (std::uint32_t{block[0]} << 24) | (std::uint32_t{block[1]} << 16) |
                             (std::uint32_t{block[2]} << 8) | std::uint32_t{block[3]};
  view.nodeAddress = FormatAddress8(static_cast<std::int32_t>(node));
  view.frequency = FormatFrequencyRegister((std::uint32_t{block[4]} << 16) |
                                           (std::uint32_t{block[5]} << 8) | block[6]);
  view.breathingEntry = BreathingEntry(block[7], block[8]);
  view.networkAddress = std::to_string(block[9]);
  view.powerEntry = block[10] < kPowerEntries ? block[10] : -1;
  return view;
}

EncodeResult<std::int32_t> EncodeFrequencyRegister(std::string_view text) {
  const SettingField& field = setting_fields::kFrequency;
  const auto f = CheckDecimalNumber(text, field);
  if (const EncodeError* e = ErrorOf(f)) return *e;
  const double v = f.value() / kFrequencyEncodeStep * 1000000.0;
  // The register has 24 bits; a larger value would be sent as some other frequency.
  if (f.value() < 0.0 || !(v < 16777216.0)) {
    return OutOfRangeError(field);
  }
  return static_cast<std::int32_t>(v);
}

}  // namespace tarnwick

#include "protocol/radio_block.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace tarnwick {

namespace {

EncodeError NoSelection(const char* field, int control) {
  return EncodeError{field, "未选择有效的选项", control};
}

}  // namespace

std::string FormatAddress8(std::int32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08d", static_cast<int>(v));
  return buf;
}

std::string FormatFrequencyRegister(std::uint32_t reg24) {
  const double m = static_cast<double>(reg24 & 0xFFFFFFu) / 1000000.0 * kFrequencyDecodeStep;
  const auto w = static_cast<std::int64_t>(m);
  const auto h = static_cast<std::int64_t>((m - static_cast<double>(w)) * 100.0);
  const double shown = static_cast<double>(w) + static_cast<double>(h) / 100.0;
  // to_chars, not printf: the C locale's decimal separator must not turn "." into ",".
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, shown, std::chars_format::fixed, 2);
  return std::string(buf, r.ptr);
}

RadioView DecodeRadioBlock(std::span<const std::uint8_t, 11> block) {
  RadioView view;
  const std::uint32_t node = (std::uint32_t{block[0]} << 24) | (std::uint32_t{block[1]} << 16) |
                             (std::uint32_t{block[2]} << 8) | std::uint32_t{block[3]};
  view.nodeAddress = FormatAddress8(static_cast<std::int32_t>(node));
  view.frequency = FormatFrequencyRegister((std::uint32_t{block[4]} << 16) |
                                           (std::uint32_t{block[5]} << 8) | block[6]);
  const int a = block[7];
  const int b = block[8];
  int entry = a - 7;
  if (a == 12 && b == 8) {
    entry = 4;
  } else if (a == 12 && b == 7) {
    entry = 5;
  }
  view.breathingEntry = (entry >= 0 && entry < kBreathingEntries) ? entry : -1;
  view.networkAddress = std::to_string(block[9]);
  view.powerEntry = block[10] < kPowerEntries ? block[10] : -1;
  return view;
}

EncodeResult<std::int32_t> EncodeFrequencyRegister(std::string_view text) {
  const double f = TextToDouble(text);
  const double v = f / kFrequencyEncodeStep * 1000000.0;
  // Cutting toward zero keeps every v in (-2^31 - 1, 2^31) inside int32; NaN fails both tests.
  if (!(v > -2147483649.0 && v < 2147483648.0)) {
    return EncodeError{label::kFrequency, "频率超出范围", 1005};
  }
  return static_cast<std::int32_t>(v);
}

EncodeResult<RadioBlock> EncodeRadioBlock(const RadioControls& controls) {
  const auto reg = EncodeFrequencyRegister(controls.frequency);
  if (const EncodeError* e = ErrorOf(reg)) return *e;
  if (controls.breathingEntry < 0 || controls.breathingEntry >= kBreathingEntries) {
    return NoSelection(label::kBreathing, 1000);
  }
  if (controls.powerEntry < 0 || controls.powerEntry >= kPowerEntries) {
    return NoSelection(label::kPower, 1002);
  }
  const auto node = static_cast<std::uint32_t>(TextToInt(controls.nodeAddress));
  const auto r = static_cast<std::uint32_t>(reg.value());
  const auto& breathing = kBreathingTable[static_cast<std::size_t>(controls.breathingEntry)];
  return RadioBlock{static_cast<std::uint8_t>(node >> 24),
                    static_cast<std::uint8_t>(node >> 16),
                    static_cast<std::uint8_t>(node >> 8),
                    static_cast<std::uint8_t>(node),
                    static_cast<std::uint8_t>(r >> 16),
                    static_cast<std::uint8_t>(r >> 8),
                    static_cast<std::uint8_t>(r),
                    breathing[0],
                    breathing[1],
                    static_cast<std::uint8_t>(TextToInt(controls.networkAddress)),
                    static_cast<std::uint8_t>(controls.powerEntry)};
}

}  // namespace tarnwick

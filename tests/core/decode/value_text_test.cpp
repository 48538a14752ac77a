// Cell and control texts: fixed rows for the edge values, and every 16-bit raw value against
// the C library's printf, whose output these texts have always had.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "decode/value_text.h"

namespace tarnwick::test {
namespace {

// Both texts are stored, so the whole table is formatted before the first comparison runs.
struct Case {
  std::string got;
  std::string expected;
};

// Signed values are two's complement: 0xFF9C is -100 tenths, "-10.0℃". Thresholds cut toward zero
// but keep the raw sign, so 0xFF9B, -101 tenths, gives "-10" and 0xFFFF gives "-0". The width of
// FormatInt counts the minus sign, as in "-005" for width 4, and a negative width pads with blanks
// on the right.
TEST(ValueText, EdgeValues) {
  const Case cases[] = {
      {FormatUploadTime({2024, 3, 7, 9, 5, 2, 41}), "2024-03-07 09:05:02:041"},
      {FormatUploadTime({0, 0, 0, 0, 0, 0, 0}), "0000-00-00 00:00:00:000"},
      {FormatUploadTime({12345, 12, 31, 23, 59, 59, 999}), "12345-12-31 23:59:59:999"},
      {FormatBattery(0), "0.0v"},
      {FormatBattery(36), "3.6v"},
      {FormatBattery(0xFFFF), "6553.5v"},
      {FormatTemperature(0), "0.0℃"},
      {FormatTemperature(0xFFFF), "-0.1℃"},
      {FormatTemperature(0xFF9C), "-10.0℃"},
      {FormatTemperature(0x7FFF), "3276.7℃"},
      {FormatTemperature(0x8000), "-3276.8℃"},
      {FormatHumidity(0), "0.0RH"},
      {FormatHumidity(600), "60.0RH"},
      {FormatLevel(0), "0.000m"},
      {FormatLevel(1), "0.001m"},
      {FormatLevel(0xFFFF), "65.535m"},
      {FormatAngle(0), "0°"},
      {FormatAngle(0xFF38), "-200°"},
      {FormatAngle(0x7FFF), "32767°"},
      {FormatAngle(0x8000), "-32768°"},
      {FormatTemperatureThreshold(0), "0"},
      {FormatTemperatureThreshold(0xFFFF), "-0"},
      {FormatTemperatureThreshold(0xFF9B), "-10"},
      {FormatTemperatureThreshold(0x8000), "-3276"},
      {FormatTenthsCut(0x0389), "90"},
      {FormatTenthsCut(0xFFFF), "6553"},
      // Two places, rounded from the float's exact binary value: 0.125 is a tie and goes to
      // even, 2.675f is a little below 2.675.
      {FormatAxisThreshold(0.125f), "0.12"},
      {FormatAxisThreshold(0.375f), "0.38"},
      {FormatAxisThreshold(2.675f), "2.67"},
      {FormatAxisThreshold(90.0f), "90.00"},
      {FormatAxisThreshold(-1.25f), "-1.25"},
      {FormatAxisThreshold(-0.0f), "-0.00"},
      {FormatAxisThreshold(-0.001f), "-0.00"},
      {FormatAxisThreshold(1e-30f), "0.00"},
      {FormatAxisThreshold(std::numeric_limits<float>::max()),
       "340282346638528859811704183484516925440.00"},
      {FormatAxisThreshold(-std::numeric_limits<float>::infinity()), "-inf"},
      {FormatAxisThreshold(std::numeric_limits<float>::infinity()), "inf"},
      {FormatAxisThreshold(-std::numeric_limits<float>::quiet_NaN()), "nan"},
      {FormatInt(0), "0"},
      {FormatInt(-5, 4), "-005"},
      {FormatInt(7, 2), "07"},
      {FormatInt(12345, 4), "12345"},
      {FormatInt(-2147483648LL, 4), "-2147483648"},
      {FormatInt(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
      {FormatInt(std::numeric_limits<std::int64_t>::max(), 20), "09223372036854775807"},
      {FormatInt(-5, -4), "-5  "},
  };
  // EXPECT lets the remaining rows run after a mismatch.
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

// The buffer bounds the text: snprintf would cut anything longer than 63 bytes.
std::string Printed(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

TEST(ValueText, EveryRawValueReadsAsPrintfWouldWriteIt) {
  // The counter is wider than 16 bits, since a 16-bit one would wrap to 0 after 0xFFFF and never
  // end the loop.
  for (unsigned raw = 0; raw <= 0xFFFF; ++raw) {
    const auto r = static_cast<std::uint16_t>(raw);
    // The size of the value without its sign: 0xFF9C gives 0x10000 - 0xFF9C = 100. For 0x8000 it
    // is 32768, which a signed 16-bit type could not hold.
    const unsigned magnitude = raw <= 0x7FFF ? raw : 0x10000u - raw;
    // Kept apart from the number because an integer zero has no sign: 0xFFFF has magnitude 1, 1 /
    // 10 is 0, and the expected threshold is still "-0".
    const char* sign = raw <= 0x7FFF ? "" : "-";
    // ASSERT stops at the first wrong value instead of reporting thousands; the raw value is
    // printed with it.
    ASSERT_EQ(FormatBattery(r), Printed("%.1fv", raw / 10.0)) << raw;
    ASSERT_EQ(FormatHumidity(r), Printed("%.1fRH", raw / 10.0)) << raw;
    ASSERT_EQ(FormatLevel(r), Printed("%.3fm", raw / 1000.0)) << raw;
    ASSERT_EQ(FormatTemperature(r), sign + Printed("%.1f℃", magnitude / 10.0)) << raw;
    ASSERT_EQ(FormatTemperatureThreshold(r), sign + std::to_string(magnitude / 10)) << raw;
    // Runs from about -512 to 512 in steps of 1/64. Each raw multiple of 64 lands on a whole
    // number plus about 0.005, close to the border between two roundings.
    const float f = static_cast<float>(static_cast<std::int16_t>(r)) / 64.0f + 0.005f;
    ASSERT_EQ(FormatAxisThreshold(f), Printed("%.2f", static_cast<double>(f))) << raw;
  }
}

}  // namespace
}  // namespace tarnwick::test

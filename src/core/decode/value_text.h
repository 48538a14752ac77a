#pragma once
// How received values are shown: the texts of report cells and of read-back controls.
#include <cstdint>
#include <span>
#include <string>

#include "decode/decoder.h"
#include "text/number_text.h"

namespace tarnwick {

// "%04d-%02d-%02d %02d:%02d:%02d:%03d", a colon before the milliseconds.
[[nodiscard]] std::string FormatUploadTime(const LocalTime& t);

// Raw 0.1 V units: "3.6v".
[[nodiscard]] std::string FormatBattery(std::uint16_t raw);
// Raw 0.1 °C, 16-bit two's complement. The sign is written separately from the magnitude so
// that raw zero reads "0.0℃" and FF FF reads "-0.1℃".
[[nodiscard]] std::string FormatTemperature(std::uint16_t raw);
// Raw 0.1 %RH: "60.0RH".
[[nodiscard]] std::string FormatHumidity(std::uint16_t raw);
// Raw 0.001 m: "65.535m".
[[nodiscard]] std::string FormatLevel(std::uint16_t raw);
// Signed whole degrees: "-200°".
[[nodiscard]] std::string FormatAngle(std::uint16_t raw);

// Temperature threshold, raw 0.1 °C two's complement, shown in whole degrees cut toward zero.
// The sign comes from the raw value, so FF FF shows "-0".
[[nodiscard]] std::string FormatTemperatureThreshold(std::uint16_t raw);
// Unsigned tenths cut toward zero: 03 89 shows "90".
[[nodiscard]] std::string FormatTenthsCut(std::uint16_t raw);

// Single-precision threshold as "%.2f". Not-a-number shows "nan" (whatever its sign bit) and
// the infinities "inf" / "-inf": the page's number conversion reads these texts back to the
// same kind of value, so a read-back followed by a write keeps what the terminal holds.
[[nodiscard]] std::string FormatAxisThreshold(float value);

// printf-style "%d" and "%0<width>d" (sign first, as printf does).
[[nodiscard]] std::string FormatInt(std::int64_t value, int width = 0);

}  // namespace tarnwick

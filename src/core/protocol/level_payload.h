#pragma once
// Liquid-level page: LoRa write payload (19 + n bytes, frame type 0xB3, code 0xE1: radio block,
// period, model, n, the n command bytes, power-on time, speed, parity) and NB write payload
// (18 + c bytes, code 0xD1: device address, server a.b.c.d, port, period, model, c = n % 32,
// the first c command bytes, power-on time, speed, parity), n the sensor command bytes, as the
// description (field_schema.h) places them. An NB command of 32 bytes goes out with count 0
// and no bytes, one of 33 with count 1 and its first byte: the collector's rule, kept.
#include <cstddef>

namespace tarnwick {

inline constexpr std::size_t kLevelLoraFixedSize = 19;  // + n
inline constexpr std::size_t kLevelNbFixedSize = 18;    // + n % 32
inline constexpr std::size_t kLevelNbCommandModulus = 32;
inline constexpr std::size_t kLevelLoraReplySize = 51;
inline constexpr std::size_t kLevelNbReplySize = 50;

}  // namespace tarnwick

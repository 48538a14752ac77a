#pragma once
// Smoke page: LoRa write payload (12 bytes, frame type 0xB1, code 0xE1: the radio block and the
// collection frequency code) and NB write payload (10 bytes, code 0xD1: device address, server
// a.b.c.d, remote port), as the description (field_schema.h) places them.
#include <cstddef>
#include <cstdint>

namespace tarnwick {

inline constexpr std::size_t kSmokeLoraWriteSize = 12;
inline constexpr std::size_t kSmokeNbWriteSize = 10;

// The collection frequency combo's entry (0 "3s", 1 "9s", 2 "15s", -1 no selection) -> its
// code: "9s" -> 3, "15s" -> 5, "3s" or no selection (any other index) -> 0.
[[nodiscard]] std::uint8_t CollectionFrequencyCode(int entry);

}  // namespace tarnwick

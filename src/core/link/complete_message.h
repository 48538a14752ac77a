#pragma once
// Whether the bytes gathered so far already hold a whole message, told by its own content, so
// the framing need not wait out the silence. Both return the length of the complete message
// at the start of `bytes`, or 0 while it is incomplete, damaged or of another kind.
#include <cstddef>
#include <cstdint>
#include <span>

namespace tarnwick {

// A device frame: start byte, length byte n, n payload bytes, a matching 8-bit sum, end byte.
[[nodiscard]] std::size_t CompleteFrameLength(std::span<const std::uint8_t> bytes);

// A serial-upgrade reply laid out like the tool's own packets: 5E, six FF, marker, code,
// length N (2, big-endian), N bytes, CRC-16/MODBUS of those N bytes (high first), 0A.
[[nodiscard]] std::size_t CompleteSerialReplyLength(std::span<const std::uint8_t> bytes);

// Whether an NB collector's reply starts here: FA, a byte, a reply kind the upgrade acts on (EF
// or F3), a byte, then "ACK", "DCK" or "ECK". Replies carry no length, so this is what tells
// two of them apart that came too close together to be split by silence.
[[nodiscard]] bool NbReplyStartsAt(std::span<const std::uint8_t> bytes);

}  // namespace tarnwick

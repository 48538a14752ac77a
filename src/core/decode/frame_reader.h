#pragma once
// Bounded reads from a received frame. Terminals send payloads shorter than their layouts at
// times; every field beyond the bytes actually received reads as zero, and nothing outside the
// frame is ever touched.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tarnwick {

class FrameReader {
 public:
  // Frame: 5E, address (4), type, code, length, payload, sum, 16.
  explicit FrameReader(std::span<const std::uint8_t> frame)
      : frame_(frame),
        payload_(frame.size() > kPayloadStart + kTrailerSize
                     ? frame.subspan(kPayloadStart, frame.size() - kPayloadStart - kTrailerSize)
                     : std::span<const std::uint8_t>()) {}

  // The payload bytes that were received: between the length byte and the sum.
  std::span<const std::uint8_t> Payload() const { return payload_; }

  // Frame byte 7, the length the terminal claims; not trusted for reading.
  std::uint8_t LengthByte() const { return FrameByte(7); }

  // Frame bytes 1 to 4, most significant first.
  std::array<std::uint8_t, 4> AddressBytes() const {
    return {FrameByte(1), FrameByte(2), FrameByte(3), FrameByte(4)};
  }
  std::int32_t Address() const { return static_cast<std::int32_t>(BigEndian32(AddressBytes())); }

  std::uint8_t U8(std::size_t offset) const {
    return offset < payload_.size() ? payload_[offset] : 0;
  }
  std::uint16_t U16Be(std::size_t offset) const {
    return static_cast<std::uint16_t>(U8(offset) << 8 | U8(offset + 1));
  }
  std::uint16_t U16Le(std::size_t offset) const {
    return static_cast<std::uint16_t>(U8(offset + 1) << 8 | U8(offset));
  }
  std::int32_t I32Be(std::size_t offset) const {
    return static_cast<std::int32_t>(
        BigEndian32({U8(offset), U8(offset + 1), U8(offset + 2), U8(offset + 3)}));
  }
  float F32Le(std::size_t offset) const {
    const std::uint32_t bits = static_cast<std::uint32_t>(U8(offset + 3)) << 24 |
                               static_cast<std::uint32_t>(U8(offset + 2)) << 16 |
                               static_cast<std::uint32_t>(U8(offset + 1)) << 8 | U8(offset);
    return std::bit_cast<float>(bits);
  }
  // N payload bytes from offset, zero-filled past the received payload.
  template <std::size_t N>
  std::array<std::uint8_t, N> Bytes(std::size_t offset) const {
    std::array<std::uint8_t, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = U8(offset + i);
    return out;
  }

 private:
  static constexpr std::size_t kPayloadStart = 8;
  static constexpr std::size_t kTrailerSize = 2;  // sum, 16

  std::uint8_t FrameByte(std::size_t i) const { return i < frame_.size() ? frame_[i] : 0; }
  static std::uint32_t BigEndian32(std::array<std::uint8_t, 4> b) {
    return static_cast<std::uint32_t>(b[0]) << 24 | static_cast<std::uint32_t>(b[1]) << 16 |
           static_cast<std::uint32_t>(b[2]) << 8 | b[3];
  }

  std::span<const std::uint8_t> frame_;
  std::span<const std::uint8_t> payload_;
};

}  // namespace tarnwick

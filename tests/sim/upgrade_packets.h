#pragma once
// The tool's side of both firmware upgrades, built here from the packet layouts so the
// receivers are tested against the protocol rather than against another implementation.
#include <cstdint>
#include <numeric>
#include <span>
#include <vector>

#include "link/frame.h"
#include "sim/bytes.h"
#include "sim/crc16_modbus.h"

namespace tarnwick::sim::testing {

inline Bytes TestImage(std::size_t size) {
  Bytes image(size);
  for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8));
  return image;
}

inline std::uint32_t Sum32(std::span<const std::uint8_t> bytes) {
  return std::accumulate(bytes.begin(), bytes.end(), std::uint32_t{0},
                         [](std::uint32_t a, std::uint8_t b) { return a + b; });
}

inline std::vector<std::span<const std::uint8_t>> Blocks(const Bytes& image) {
  std::vector<std::span<const std::uint8_t>> out;
  for (std::size_t at = 0; at < image.size(); at += 512) {
    out.push_back(std::span(image).subspan(at, std::min<std::size_t>(512, image.size() - at)));
  }
  return out;
}

// Serial upgrade: 5E, six FF, B4, 05, N (BE), data, CRC-16/MODBUS of the data (high first), 0A.
inline Bytes SerialDataPacket(std::span<const std::uint8_t> data) {
  Bytes p{0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xB4, 0x05};
  PutU16Be(p, static_cast<std::uint16_t>(data.size()));
  p.insert(p.end(), data.begin(), data.end());
  PutU16Be(p, Crc16Modbus(data));
  p.push_back(0x0A);
  return p;
}

// 5E, six FF, B5, 06, 00 04, sum (BE), size (BE), CRC of those eight bytes, 0A.
inline Bytes SerialEndPacket(std::uint32_t sum, std::uint32_t size) {
  Bytes p{0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xB5, 0x06, 0x00, 0x04};
  PutU32Be(p, sum);
  PutU32Be(p, size);
  PutU16Be(p, Crc16Modbus(std::span(p).subspan(11, 8)));
  p.push_back(0x0A);
  return p;
}

// NB upgrade: FA 80 EF marker, N (BE), data, 8-bit sum of everything before, 0D.
inline Bytes NbDataPacket(std::uint8_t marker, std::span<const std::uint8_t> data) {
  Bytes p{0xFA, 0x80, 0xEF, marker};
  PutU16Be(p, static_cast<std::uint16_t>(data.size()));
  p.insert(p.end(), data.begin(), data.end());
  p.push_back(Sum8(p));
  p.push_back(0x0D);
  return p;
}

// FA 80 EF FF 00 08, size (BE), sum (BE), 8-bit sum of bytes 0..13, 0D.
inline Bytes NbEndPacket(std::uint32_t size, std::uint32_t sum) {
  Bytes p{0xFA, 0x80, 0xEF, 0xFF, 0x00, 0x08};
  PutU32Be(p, size);
  PutU32Be(p, sum);
  p.push_back(Sum8(p));
  p.push_back(0x0D);
  return p;
}

}  // namespace tarnwick::sim::testing

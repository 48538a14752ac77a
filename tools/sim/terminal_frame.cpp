/*
 * Lays out whole frames field by field, so the order of the push_back calls is the order on the
 * wire.
 */
#include "sim/terminal_frame.h"

#include <algorithm>

#include "link/frame.h"
#include "protocol/frame_types.h"

namespace tarnwick::sim {

Bytes BuildTerminalFrame(std::uint32_t address, std::uint8_t type, std::uint8_t code,
                         std::span<const std::uint8_t> payload) {
  static constexpr std::uint8_t kNoPayload[1] = {0x00};
  if (payload.empty()) payload = kNoPayload;
  payload = payload.first(std::min(payload.size(), kMaxPayload));
  Bytes out;
  out.reserve(payload.size() + kFrameOverhead);
  out.push_back(kFrameStart);
  PutU32Be(out, address);
  out.push_back(type);
  out.push_back(code);
  // One byte can hold the length because the payload was cut above; with 246 bytes of payload, the
  // ten others make a 256-byte frame.
  out.push_back(static_cast<std::uint8_t>(payload.size()));
  out.insert(out.end(), payload.begin(), payload.end());
  // Sums everything pushed so far, start byte included, so it must stay after the payload and
  // before the end byte.
  out.push_back(Sum8(out));
  out.push_back(kFrameEnd);
  return out;
}

Bytes ExpectedAlarmAck(std::uint32_t address) {
  Bytes out{kFrameStart};
  PutU32Be(out, address);
  out.push_back(kFrameEnd);
  return out;
}

}  // namespace tarnwick::sim

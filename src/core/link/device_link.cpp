/*
 * Joins the serial port to the framing: commands go out as built frames, reads are stored as they
 * arrive, and Tick later cuts them into messages. Arrivals and ticks must share one time base, so
 * both use the clock when set and the framing's own tick count otherwise.
 */
#include "link/device_link.h"

#include "link/frame.h"
#include "protocol/frame_types.h"

namespace tarnwick {

DeviceLink::DeviceLink(std::function<void(bool)> onArrival)
    : onArrival_(std::move(onArrival)), port_(*this) {}

DeviceLink::~DeviceLink() {
  port_.Close();
}

SendResult DeviceLink::Send(std::uint8_t type, std::uint8_t code,
                            std::optional<std::span<const std::uint8_t>> payload) {
  if (!port_.IsOpen()) return SendResult::Closed;
  const auto frame = BuildFrame(type, code, payload);
  if (!frame.ok()) return SendResult::PayloadTooLong;
  return port_.Write(frame.value()) == SerialStatus::Ok ? SendResult::Ok : SendResult::WriteFailed;
}

void DeviceLink::Tick(const FrameReceivers& receivers) {
  if (clock_) {
    framing_.Tick(receivers, clock_());
  } else {
    framing_.Tick(receivers);
  }
}

void DeviceLink::OnBytes(std::span<const std::uint8_t> bytes) {
  if (clock_) {
    framing_.OnBytes(bytes, clock_());
  } else {
    framing_.OnBytes(bytes);
  }
  // Runs after the bytes are stored, so a thread it wakes finds them.
  if (onArrival_) {
    const std::uint8_t last = bytes.empty() ? 0 : bytes.back();
    onArrival_(last == kFrameEnd || last == kSerialReplyEnd);
  }
}

}  // namespace tarnwick

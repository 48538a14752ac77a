#pragma once
// Turns one received device frame into what the window must do with it.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "decode/effects.h"
#include "link/frame.h"

namespace tarnwick {

// Local wall-clock time with milliseconds, passed in so decoding stays pure.
struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
};

// The little the decoder must know about the window.
struct DecodeContext {
  Page visiblePage = Page::Log;
  bool addOneChecked = false;       // "加1" on the temperature/humidity page
  std::string humidityNodeAddress;  // text of that page's node address edit
  bool portOpen = false;            // acknowledgements are written only while open
  LocalTime now;
};

// `frame` is a message that passed the frame check (header = its bytes 5 and 6).
[[nodiscard]] std::vector<Effect> DecodeFrame(std::span<const std::uint8_t> frame,
                                              FrameHeader header, const DecodeContext& context);

}  // namespace tarnwick

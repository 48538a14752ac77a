#pragma once
// Builds received frames for the decoder tests: 5E, address, type, code, length, payload, sum, 16.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "decode/decoder.h"
#include "link/frame.h"

namespace tarnwick::test {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint8_t kAddr12345[4] = {0x00, 0x00, 0x30, 0x39};

// A well-formed frame; the length byte is the payload size unless `length` overrides it.
inline Bytes MakeFrame(std::uint8_t type, std::uint8_t code, const Bytes& payload,
                       std::span<const std::uint8_t> address = kAddr12345, int length = -1) {
  Bytes f;
  f.reserve(payload.size() + 10);
  f.push_back(0x5E);
  for (std::uint8_t b : address) f.push_back(b);
  f.push_back(type);
  f.push_back(code);
  f.push_back(static_cast<std::uint8_t>(length < 0 ? payload.size() : length));
  for (std::uint8_t b : payload) f.push_back(b);
  f.push_back(Sum8(f));
  f.push_back(0x16);
  return f;
}

inline DecodeContext Context(Page visible = Page::Log) {
  DecodeContext c;
  c.visiblePage = visible;
  c.now = LocalTime{2024, 3, 7, 9, 5, 2, 41};
  return c;
}
inline constexpr char kNowText[] = "2024-03-07 09:05:02:041";

inline std::vector<Effect> Decode(const Bytes& frame, const DecodeContext& context = Context()) {
  return DecodeFrame(frame, FrameHeader{frame.at(5), frame.at(6)}, context);
}

// All effects of kind T, in order.
template <class T>
std::vector<T> All(const std::vector<Effect>& effects) {
  std::vector<T> out;
  for (const Effect& e : effects) {
    if (const T* p = std::get_if<T>(&e)) out.push_back(*p);
  }
  return out;
}

// The text set into `control` of `page`, or "<unset>".
inline std::string TextOf(const std::vector<Effect>& effects, Page page, int control) {
  std::string out = "<unset>";
  for (const auto& t : All<effect::SetText>(effects)) {
    if (t.page == page && t.control == control) out = t.text;
  }
  return out;
}

// The index selected in `control` of `page`, or -2 when no effect selects one.
inline int ComboOf(const std::vector<Effect>& effects, Page page, int control) {
  int out = -2;
  for (const auto& c : All<effect::SelectCombo>(effects)) {
    if (c.page == page && c.control == control) out = c.index;
  }
  return out;
}

inline Bytes Payload(std::initializer_list<std::uint8_t> bytes) {
  return Bytes(bytes);
}

}  // namespace tarnwick::test

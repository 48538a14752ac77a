#pragma once
// Builds received frames for the decoder tests: 5E, address, type, code, length, payload, sum, 16.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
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

// The value a read-back gives `key` of `side` of `page` (a combo's entry text, "" for none),
// or "<unset>".
inline std::string TextOf(const std::vector<Effect>& effects, Page page, std::string_view key,
                          RadioSide side = RadioSide::Lora) {
  std::string out = "<unset>";
  for (const auto& v : All<effect::SettingValues>(effects)) {
    if (v.page != page || v.side != side) continue;
    if (const auto it = v.values.find(key); it != v.values.end()) out = it->second;
  }
  return out;
}

// The text shown in the version box of `side` of `page`, or "<unset>".
inline std::string VersionOf(const std::vector<Effect>& effects, Page page,
                             RadioSide side = RadioSide::Lora) {
  std::string out = "<unset>";
  for (const auto& v : All<effect::ShowVersion>(effects)) {
    if (v.page == page && v.side == side) out = v.text;
  }
  return out;
}

inline Bytes Payload(std::initializer_list<std::uint8_t> bytes) {
  return Bytes(bytes);
}

}  // namespace tarnwick::test

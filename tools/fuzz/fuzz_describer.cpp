// Messages through the traffic describer, which names every message the monitor, the journal
// and the simulator's trace show, in both directions and in the order they came, so its block
// counts are exercised too. Besides the sanitizers: the words are valid UTF-8 and are the
// pieces one after another, and the hex never shows more than the message holds.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/fuzz_checks.h"
#include "monitor/traffic_describer.h"

namespace {

using namespace tarnwick;
using fuzz::Require;

void Check(const TrafficDescription& d, std::span<const std::uint8_t> message,
           std::size_t hexShown) {
  Require(fuzz::ValidUtf8(d.words));
  std::string joined;
  for (const CoreMessage& phrase : d.phrases) joined += phrase.Text();
  Require(joined == d.words);
  // "XX" per byte shown, a space between, and a tail for what is left out.
  const std::size_t shown = message.size() < hexShown ? message.size() : hexShown;
  Require(d.hex.size() >= (shown == 0 ? 0 : shown * 3 - 1));
  if (message.size() <= hexShown) Require(d.hex.size() == (shown == 0 ? 0 : shown * 3 - 1));
}

}  // namespace

// Input: one byte choosing how much hex is shown, then messages, each a direction-and-length
// byte (high bit: to the terminal; the rest: the length, 127 taking the next byte as well)
// and its bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputReader in(data, size);
  const std::size_t hexShown = in.Byte() % 2 ? TrafficDescriber::kHexShown : 8;
  TrafficDescriber describer(hexShown);
  while (!in.Done()) {
    const std::uint8_t head = in.Byte();
    std::size_t length = head & 0x7F;
    if (length == 0x7F) length += in.Byte() * 4;
    const auto message = in.Take(length);
    const auto direction =
        head & 0x80 ? TrafficDirection::ToTerminal : TrafficDirection::FromTerminal;
    Check(describer.Describe(direction, message), message, hexShown);
    if (head == 0xFF) describer.Reset();
  }
  return 0;
}

// Bytes from the tool through the simulated terminal: its message cutter, its command and
// alarm-acknowledgement handling, both upgrade receivers and its trace, which describes every
// message. Besides the sanitizers: what it writes is released in bursts of bounded size and
// its log lines are valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_checks.h"
#include "sim/simulator.h"

namespace {

using namespace tarnwick;
using fuzz::Require;

}  // namespace

// Input: one byte choosing the kind (bits 0 to 2), the NB reply kind (bit 3) and reports (bit
// 4), then operations: 00xxxxxx and 01xxxxxx send the next (byte & 7F) + 1 bytes, 1xxxxxxx lets
// xxxxxxx + 1 ticks pass.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputReader in(data, size);
  const std::uint8_t flags = in.Byte();
  sim::SimConfig config;
  config.kind = static_cast<TerminalKind>((flags & 7) % 5);
  config.nbReplyKind = flags & 8 ? sim::NbReplyKind::F3 : sim::NbReplyKind::Ef;
  config.reportEveryTicks = flags & 16 ? 7 : 0;
  config.trace = true;
  sim::Simulator simulator(
      config, [](std::int64_t, std::string_view line) { Require(fuzz::ValidUtf8(line)); });
  const auto drain = [&] {
    for (const sim::Bytes& burst : simulator.TakeWrites()) Require(burst.size() <= 64 * 1024);
  };
  while (!in.Done()) {
    const std::uint8_t op = in.Byte();
    if (op & 0x80) {
      for (int i = 0; i <= (op & 0x7F); ++i) simulator.Tick();
      drain();
    } else {
      simulator.OnBytes(in.Take((op & 0x7F) + 1u));
    }
  }
  for (int i = 0; i < 2 * kQuietTicks + 10; ++i) simulator.Tick();
  drain();
  return 0;
}

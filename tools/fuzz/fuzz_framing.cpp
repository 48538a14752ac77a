// Received bytes in reads of any size at any time through the receive framing: frames closed by
// their content, by silence and merged in one message, upgrade replies of both kinds, NB replies
// that share a message. Besides the sanitizers it checks what the receivers rely on: a frame
// handed out passes the frame check, an upgrade reply has its protocol's first and last byte,
// and, while the ring buffer never wrapped, the messages together are the bytes received, in
// order.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/fuzz_checks.h"
#include "link/frame.h"
#include "link/framing.h"

namespace {

using namespace tarnwick;
using fuzz::Require;
using Millis = std::chrono::milliseconds;

}  // namespace

// Input: operations, each one byte: 00xxxxxx and 01xxxxxx read the next (byte & 7F) + 1
// bytes, 10xxxxxx lets xxxxxx * 10 ms pass, 11xxxxxx ticks (xxxxxx odd: the NB dialog is
// hidden, bit 1 set: the serial one).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputReader in(data, size);
  ReceiveFraming framing;
  std::vector<std::uint8_t> fed, closed;
  bool nbVisible = true, serialVisible = true;
  FrameReceivers r;
  r.onMessage = [&](std::span<const std::uint8_t> m) {
    closed.insert(closed.end(), m.begin(), m.end());
  };
  r.onFrame = [&](std::span<const std::uint8_t> f, FrameHeader header) {
    const auto checked = CheckFrame(f);
    Require(checked.has_value() && checked->type == header.type && checked->code == header.code);
  };
  r.serialUpgradeVisible = [&] { return serialVisible; };
  r.onSerialUpgrade = [&](std::span<const std::uint8_t> m, std::uint8_t code) {
    Require(serialVisible && !m.empty() && m.front() == 0x5E && m.back() == 0x0A);
    Require(code == (m.size() > 8 ? m[8] : 0));
  };
  r.nbUpgradeVisible = [&] { return nbVisible; };
  r.onNbUpgrade = [&](std::span<const std::uint8_t> m, std::uint8_t kind) {
    Require(nbVisible && !m.empty() && m.front() == 0xFA && m.back() == 0x0D);
    Require(kind == (m.size() > 2 ? m[2] : 0));
  };

  Millis now{0};
  while (!in.Done()) {
    const std::uint8_t op = in.Byte();
    switch (op >> 6) {
      case 0:
      case 1: {
        const auto bytes = in.Take((op & 0x7F) + 1u);
        framing.OnBytes(bytes, now);
        fed.insert(fed.end(), bytes.begin(), bytes.end());
        break;
      }
      case 2:
        now += Millis(10 * (op & 0x3F));
        break;
      default:
        nbVisible = (op & 1) == 0;
        serialVisible = (op & 2) == 0;
        framing.Tick(r, now);
        break;
    }
  }
  now += kSilence;
  framing.Tick(r, now);
  Require(!framing.Gathering());
  if (fed.size() < kReceiveBufferSize) Require(closed == fed);
  return 0;
}

// Decodes per second (items_per_second) of a report frame and of the largest replies.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "decode/decoder.h"
#include "link/frame.h"

namespace {

using namespace tarnwick;

std::vector<std::uint8_t> Frame(std::uint8_t type, std::uint8_t code,
                                const std::vector<std::uint8_t>& payload) {
  std::vector<std::uint8_t> f;
  f.reserve(payload.size() + kFrameOverhead);
  for (std::uint8_t b :
       {std::uint8_t{0x5E}, std::uint8_t{0x00}, std::uint8_t{0x00}, std::uint8_t{0x30},
        std::uint8_t{0x39}, type, code, static_cast<std::uint8_t>(payload.size())}) {
    f.push_back(b);
  }
  for (std::uint8_t b : payload) f.push_back(b);
  f.push_back(Sum8(f));
  f.push_back(0x16);
  return f;
}

DecodeContext Context() {
  DecodeContext c;
  c.visiblePage = Page::Humidity;
  c.portOpen = true;
  c.now = LocalTime{2024, 3, 7, 9, 5, 2, 41};
  return c;
}

void Run(benchmark::State& state, const std::vector<std::uint8_t>& frame) {
  const DecodeContext context = Context();
  const FrameHeader header{frame[5], frame[6]};
  for (auto _ : state) {
    auto effects = DecodeFrame(frame, header, context);
    benchmark::DoNotOptimize(effects.data());
  }
  state.SetItemsProcessed(state.iterations());
}

// Temperature alarm: a six-cell row plus the acknowledgement.
void BM_DecodeAlarmReport(benchmark::State& state) {
  Run(state, Frame(0xB0, 0x82, {0x00, 0x24, 0xFF, 0x9C, 0x02, 0x58}));
}
BENCHMARK(BM_DecodeAlarmReport);

// Liquid-level LoRa configuration, 51 bytes with a full 32-byte sensor command: the largest
// fixed-layout reply.
void BM_DecodeLevelConfigReply(benchmark::State& state) {
  std::vector<std::uint8_t> payload = {0x00, 0x00, 0x30, 0x39, 0x6C, 0x80, 0x12, 0x0C,
                                       0x08, 0x05, 0x06, 0x00, 0x01, 0x01, 32};
  for (int i = 0; i < 32; ++i) payload.push_back(static_cast<std::uint8_t>(i * 7));
  payload.insert(payload.end(), {0x01, 0x2C, 0x03, 0x02});
  Run(state, Frame(0xB3, 0xE2, payload));
}
BENCHMARK(BM_DecodeLevelConfigReply);

// Vibration parameters: the most effects per frame (13), three of them float texts.
void BM_DecodeVibrationReply(benchmark::State& state) {
  Run(state, Frame(0xB5, 0xE2, {0x00, 0x00, 0x30, 0x39, 0x6C, 0x80, 0x12, 0x0C, 0x08, 0x05,
                                0x06, 0x01, 0x00, 0x05, 0x00, 0x3C, 0x00, 0x00, 0xB4, 0x42,
                                0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0xA0, 0xBF}));
}
BENCHMARK(BM_DecodeVibrationReply);

// A 127-byte version text: ASCII passes straight through, GB18030 through the decoder's tables.
void BM_DecodeVersionText(benchmark::State& state) {
  std::vector<std::uint8_t> text;
  if (state.range(0) == 0) {
    text.assign(127, 'V');
  } else {
    for (int i = 0; i < 63; ++i) text.insert(text.end(), {0xB0, 0xE6});  // "版"
    text.push_back('V');
  }
  Run(state, Frame(0xB3, 0xE3, text));
}
BENCHMARK(BM_DecodeVersionText)->ArgName("gb18030")->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();

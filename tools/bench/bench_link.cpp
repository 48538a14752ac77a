// Cost of the receive path (what the receive thread does with each read) and of closing +
// checking + routing one frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "link/device_link.h"
#include "link/frame.h"
#include "link/framing.h"
#include "link/receive_doorbell.h"

namespace {

using namespace tarnwick;

// The whole receive path as the tool runs it: one read of N bytes handed to the device link
// (framing store under its lock, doorbell), while a second thread runs the 10 ms framing tick
// and takes the same lock. Reported per byte.
void BM_ReceiveRead(benchmark::State& state) {
  ReceiveDoorbell doorbell;
  DeviceLink link([&doorbell](bool mayEnd) { doorbell.OnByte(mayEnd); });
  std::atomic<bool> stop{false};
  std::thread ticker([&] {
    FrameReceivers receivers;
    while (!stop.load()) {
      link.Tick(receivers);
      doorbell.Doze();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  const std::vector<std::uint8_t> read(static_cast<std::size_t>(state.range(0)), 0x5A);
  for (auto _ : state) link.OnBytes(read);
  stop = true;
  ticker.join();
  const auto bytes = static_cast<double>(state.iterations() * state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["ns_per_byte"] =
      benchmark::Counter(bytes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReceiveRead)->Arg(1)->Arg(16)->Arg(1024)->UseRealTime();

void BM_ReceiveCallbackPerByte(benchmark::State& state) {
  ReceiveFraming framing;
  std::uint8_t b = 0;
  for (auto _ : state) {
    framing.OnByte(b++);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReceiveCallbackPerByte);

void BM_CheckAndDispatchPerFrame(benchmark::State& state) {
  const std::vector<std::uint8_t> payload(static_cast<std::size_t>(state.range(0)), 0x5A);
  const auto frame = BuildFrame(0xB0, 0x01, std::span<const std::uint8_t>(payload));
  ReceiveFraming framing;
  std::size_t frames = 0;
  FrameReceivers receivers;
  receivers.onFrame = [&](std::span<const std::uint8_t>, FrameHeader) { ++frames; };
  for (auto _ : state) {
    state.PauseTiming();
    for (std::uint8_t byte : frame.value()) framing.OnByte(byte);
    state.ResumeTiming();
    framing.Tick(receivers);  // a whole frame: this tick closes, checks and routes it
  }
  benchmark::DoNotOptimize(frames);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CheckAndDispatchPerFrame)->Arg(6)->Arg(51)->Arg(245);

// Check + routing alone, without the timer pause/resume overhead of the benchmark above.
void BM_DispatchMessage(benchmark::State& state) {
  const std::vector<std::uint8_t> payload(static_cast<std::size_t>(state.range(0)), 0x5A);
  const auto frame = BuildFrame(0xB0, 0x01, std::span<const std::uint8_t>(payload));
  std::size_t frames = 0;
  FrameReceivers receivers;
  receivers.onFrame = [&](std::span<const std::uint8_t>, FrameHeader) { ++frames; };
  for (auto _ : state) DispatchMessage(frame.value(), receivers);
  benchmark::DoNotOptimize(frames);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DispatchMessage)->Arg(6)->Arg(51)->Arg(245);

void BM_IdleTick(benchmark::State& state) {
  ReceiveFraming framing;
  FrameReceivers receivers;
  for (auto _ : state) framing.Tick(receivers);
}
BENCHMARK(BM_IdleTick);

}  // namespace

BENCHMARK_MAIN();

// Figures for the journal: the cost of one line (formatting, the time stamp, the write) when
// lines are flushed in the window's batches, and of describing one message for the monitor.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "journal/journal.h"
#include "monitor/traffic_describer.h"

namespace {

namespace fs = std::filesystem;
using namespace tarnwick;

const std::string kTrafficText =
    "收 5E 00 00 30 39 B0 01 06 00 24 00 89 02 4C 79 16 | 温度 正常上报，校验正确";

fs::path Folder() {
  return fs::temp_directory_path() / ("tarnwick-bench-journal-" + std::to_string(::getpid()));
}

// One line, a flush every `batch` lines (at 100 messages a second, a 50 ms flush takes five).
void BM_JournalLine(benchmark::State& state) {
  const fs::path folder = Folder();
  fs::remove_all(folder);
  const auto batch = state.range(0);
  {
    Journal journal(JournalSettings{folder, 30, 10'000'000});
    std::int64_t n = 0;
    for (auto _ : state) {
      journal.Write("通信", kTrafficText);
      if (++n % batch == 0) journal.Flush();
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * std::int64_t(kTrafficText.size() + 32));
  fs::remove_all(folder);
}
BENCHMARK(BM_JournalLine)->Arg(1)->Arg(5)->Arg(100);

void BM_DescribeReport(benchmark::State& state) {
  const std::vector<std::uint8_t> report{0x5E, 0x00, 0x00, 0x30, 0x39, 0xB0, 0x01, 0x06,
                                         0x00, 0x24, 0x00, 0x89, 0x02, 0x4C, 0x79, 0x16};
  TrafficDescriber describer;
  for (auto _ : state) {
    benchmark::DoNotOptimize(describer.Describe(TrafficDirection::FromTerminal, report));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DescribeReport);

}  // namespace

BENCHMARK_MAIN();

// Times the record-list export: 100 000 rows x 6 columns (or the count given) written to an
// .xlsx, and prints the wall time and the peak resident set size of the process.
//
//   bench_export [rows] [output.xlsx] [--shared-strings]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "export/xlsx_export.h"

namespace {

// The figure is a high-water mark for the whole process and never falls, so memory freed before
// the call still counts.
long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;  // kilobytes on Linux
}

// Rows shaped like the temperature/humidity list, newest first.
tarnwick::RecordTable MakeList(std::size_t rows) {
  tarnwick::RecordTable list;
  list.headings = {"设备地址", "上传时间", "电池电量", "温度", "湿度", "状态"};
  list.rows.reserve(rows);
  char buffer[64];
  for (std::size_t i = 0; i < rows; ++i) {
    // `n` runs from `rows` down to 1 and drives every cell, so two runs with the same count build
    // identical lists.
    const std::size_t n = rows - i;
    std::vector<std::string> row;
    row.reserve(6);
    // The remainder keeps the address at eight digits.
    std::snprintf(buffer, sizeof buffer, "%08zu", n % 100000000);
    row.emplace_back(buffer);
    // `n` is read as milliseconds since midnight: 100000 gives 00:01:40.000.
    std::snprintf(buffer, sizeof buffer, "2024-05-06 %02zu:%02zu:%02zu.%03zu", (n / 3600000) % 24,
                  (n / 60000) % 60, (n / 1000) % 60, n % 1000);
    row.emplace_back(buffer);
    // Voltage cycles through 3.0 to 3.6, temperature below through -10.00 to 39.99, and humidity
    // through 0.0 to 99.9.
    std::snprintf(buffer, sizeof buffer, "%.1fV", 3.0 + static_cast<double>(n % 7) / 10);
    row.emplace_back(buffer);
    std::snprintf(buffer, sizeof buffer, "%.2f", -10.0 + static_cast<double>(n % 5000) / 100);
    row.emplace_back(buffer);
    std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(n % 1000) / 10);
    row.emplace_back(buffer);
    row.emplace_back(n % 97 == 0 ? "高温报警" : "正常");
    list.rows.push_back(std::move(row));
  }
  return list;
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t rows = 100000;
  std::string output = (std::filesystem::temp_directory_path() / "bench_export.xlsx").string();
  tarnwick::ExportOptions options;
  // Counts only arguments that are not the flag, so `--shared-strings` may stand anywhere.
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--shared-strings") == 0) {
      options.lowMemory = false;
    } else if (positional++ == 0) {
      // Text that is not a number gives 0, which exports a list without rows.
      rows = std::strtoull(argv[i], nullptr, 10);
    } else {
      output = argv[i];
    }
  }

  const tarnwick::RecordTable list = MakeList(rows);
  // Taken once the list exists, so the growth up to the final peak belongs to the export.
  const long rssBefore = PeakRssKb();

  const auto start = std::chrono::steady_clock::now();
  const tarnwick::ExportResult result =
      tarnwick::ExportRecordList(output, tarnwick::kDefaultSheetName, list, options);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  if (!result.ok()) {
    std::fprintf(stderr, "export failed: %s\n", result.error().reason.c_str());
    return 1;
  }
  std::error_code ec;
  // The error_code overload does not throw; if the size can't be read, the line below prints 0.
  const auto bytes = std::filesystem::file_size(output, ec);
  std::printf(
      "libxlsxwriter (%s): %zu rows x %zu columns in %.3f s; peak RSS %ld KB "
      "(%ld KB with the list alone); file %llu bytes\n",
      options.lowMemory ? "low memory" : "shared strings", rows, list.headings.size(), seconds,
      PeakRssKb(), rssBefore, static_cast<unsigned long long>(ec ? 0 : bytes));
  return 0;
}

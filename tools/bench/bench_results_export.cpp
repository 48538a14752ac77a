// The station's results export: time and peak memory to write N units (default 100 000) of one
// station's file into a workbook, read whole and then written (as the export did), and streamed
// row by row over two walks of the file (as it does now). Each way runs in a child process of
// its own, so that its peak resident memory is its own.
//   bench_results_export [units]
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "results/results_export.h"
#include "results/sqlite_results_store.h"
#include "results/unit_id.h"

namespace {

using namespace tarnwick;
using Clock = std::chrono::steady_clock;

void Fill(const std::string& path, int units) {
  SqliteResultsStore store;
  if (!store.Open(path).ok()) std::exit(1);
  UnitRecord unit;
  unit.id = NewUnitId();
  unit.timeMs = 1'765'840'756'000;
  unit.utcOffsetMinutes = 480;
  unit.station = "line1-station3";
  unit.port = "COM100";
  unit.kind = TerminalKind::Th;
  unit.nodeAddress = "10000000";
  unit.foundNodeAddress = "00000001";
  unit.firmwareVersion = "TH-SIM V1.3.0";
  unit.profileName = "warehouse-th";
  unit.profileHash = "sha256:9f2c0b";
  unit.writtenValues =
      R"({"lora":{"frequency":"470.3","network_address":"3","node_address":"10000000"}})";
  unit.readValues = unit.writtenValues;
  unit.verdict = Verdict::Pass;
  if (!store.Record(unit).ok()) std::exit(1);
  store.Close();
  // The rest as copies of the first in one statement: the figure is the export's, not the
  // filling's (a synced commit a unit would take minutes).
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) std::exit(1);
  const std::string fill =
      "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < " +
      std::to_string(units - 1) +
      ") INSERT INTO units (time_ms, utc_offset_min, time, station, kind, node_address,"
      " firmware_version, profile_name, profile_hash, written_values, read_values, verdict,"
      " reason, found_node_address, unit_list_hash, unit_list_row, uuid, port)"
      " SELECT time_ms + n, utc_offset_min, time, station, kind, printf('%08d', 10000000 + n),"
      " firmware_version, profile_name, profile_hash, written_values, read_values, verdict,"
      " reason, found_node_address, unit_list_hash, unit_list_row, lower(hex(randomblob(16))),"
      " port FROM units, k WHERE units.id = 1";
  if (sqlite3_exec(db, fill.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) std::exit(1);
  sqlite3_close(db);
}

// Runs `work` in a child; prints its time and peak memory.
void Measure(const char* name, const std::function<bool()>& work) {
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) _exit(work() ? 0 : 1);
  int status = 0;
  waitpid(child, &status, 0);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  std::printf("%-34s %8.2f s  peak %7.1f MB%s\n", name, seconds, usage.ru_maxrss / 1024.0,
              WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : "  (failed)");
}

}  // namespace

int main(int argc, char** argv) {
  const int units = argc > 1 ? std::atoi(argv[1]) : 100'000;
  const auto folder = std::filesystem::temp_directory_path() / "bench_results_export";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "results.sqlite").string();
  {
    // Filled in a child too: the parent stays small, so the children's peaks are theirs.
    const pid_t child = fork();
    if (child == 0) {
      Fill(path, units);
      _exit(0);
    }
    waitpid(child, nullptr, 0);
  }
  std::printf("%d units\n", units);
  // Streamed first: RUSAGE_CHILDREN keeps the largest peak of any child so far.
  Measure("streamed (two walks, row by row)", [&] {
    SqliteResultsStore store;
    if (!store.Open(path).ok()) return false;
    const UnitSource source = [&](const std::function<bool(const UnitRecord&)>& row) {
      return store.Stream(0, INT64_MAX, row);
    };
    return ExportUnitSource((folder / "streamed.xlsx").string(), source).ok();
  });
  Measure("whole range in memory", [&] {
    SqliteResultsStore store;
    if (!store.Open(path).ok()) return false;
    return ExportResultsRange(store, 0, INT64_MAX, (folder / "whole.xlsx").string()).ok();
  });
  std::filesystem::remove_all(folder);
  return 0;
}

#pragma once
// The embedded results store: one SQLite file (by default DefaultResultsPath()), in WAL mode so
// that an export can read while the station writes, each unit committed in its own
// transaction and synced before Record returns.
//
// The schema carries its version in PRAGMA user_version; a file written by a newer program is
// refused, never changed; an older one is brought up to date when it is opened.
//
// One thread at a time. Record waits up to the busy timeout while another program holds the
// write lock (a reader never does, in WAL mode); a caller that must not block runs it on a
// worker.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "results/results_store.h"

struct sqlite3;

namespace tarnwick {

inline constexpr int kResultsSchemaVersion = 5;

// A unit as the file keeps it, with its row number there.
struct LocalUnit {
  std::int64_t row = 0;
  UnitRecord unit;
};

class SqliteResultsStore final : public ResultsStore {
 public:
  struct Options {
    // How long a write waits for another connection (another station program, an export) to
    // let go of the file before it fails.
    int busyTimeoutMs = 5000;
  };

  SqliteResultsStore();
  explicit SqliteResultsStore(Options options);
  ~SqliteResultsStore() override;
  SqliteResultsStore(const SqliteResultsStore&) = delete;
  SqliteResultsStore& operator=(const SqliteResultsStore&) = delete;

  // Creates the file's folder (mode 0700) when it is missing.
  ResultsStatus Open(const std::string& path) override;
  Result<std::int64_t, ResultsFailure> Record(const UnitRecord& unit) override;
  Result<std::vector<UnitRecord>, ResultsFailure> Query(std::int64_t fromMs,
                                                        std::int64_t toMs) override;
  Result<std::optional<std::int64_t>, ResultsFailure> HighestPassedAddress(
      TerminalKind kind) override;
  Result<bool, ResultsFailure> AddressPassed(TerminalKind kind, std::int64_t address) override;
  Result<std::int64_t, ResultsFailure> LastListRow(const std::string& listHash) override;
  void Close() override;
  [[nodiscard]] bool IsOpen() const override { return db_ != nullptr; }

  // The units with fromMs <= timeMs < toMs, oldest first, handed to `row` one at a time as
  // they are read: a large range is never held whole. `row` returns false to stop.
  ResultsStatus Stream(std::int64_t fromMs, std::int64_t toMs,
                       const std::function<bool(const UnitRecord&)>& row);

  // What the shared server does not have yet: at most `limit` units, in the order recorded.
  Result<std::vector<LocalUnit>, ResultsFailure> Unsent(std::size_t limit);
  Result<std::int64_t, ResultsFailure> UnsentCount();
  // Gives the unit of `row` the id `id` unless it has one; committed before the unit is sent,
  // so that it is the same id every time it is sent.
  ResultsStatus GiveId(std::int64_t row, const std::string& id);
  // The server has the unit of `row`.
  ResultsStatus MarkSent(std::int64_t row);
  // The server refused the unit of `row` for what it holds: it stays here and is not sent again.
  ResultsStatus MarkRefused(std::int64_t row);

 private:
  ResultsStatus PrepareSchema();
  ResultsStatus SetSent(std::int64_t row, int mark);

  Options options_;
  sqlite3* db_ = nullptr;
};

}  // namespace tarnwick

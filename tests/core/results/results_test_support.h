#pragma once
// A temporary folder per test, a sample unit, and a raw look into a results file that goes
// around the store (to see what really reached the disk, or to plant what another program
// wrote).
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "results/unit_record.h"

namespace tarnwick::test {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = std::filesystem::temp_directory_path() / "tarnwick-results-XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline UnitRecord SampleUnit(std::int64_t timeMs, std::string nodeAddress) {
  UnitRecord unit;
  unit.timeMs = timeMs;
  unit.utcOffsetMinutes = 480;
  unit.station = "line1-station3";
  unit.port = "COM7";
  unit.kind = TerminalKind::Th;
  unit.nodeAddress = std::move(nodeAddress);
  unit.firmwareVersion = "V2.3.1";
  unit.profileName = "warehouse-th";
  unit.profileHash = "sha256:9f2c";
  unit.writtenValues = R"({"lora":{"frequency":"470.3","node_address":"00000124"}})";
  unit.readValues = R"({"lora":{"frequency":"470.3","node_address":"00000124"}})";
  unit.verdict = Verdict::Pass;
  return unit;
}

// A second, independent connection to a results file.
class RawDatabase {
 public:
  explicit RawDatabase(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
      ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(db_);
    }
  }
  ~RawDatabase() { sqlite3_close_v2(db_); }
  RawDatabase(const RawDatabase&) = delete;
  RawDatabase& operator=(const RawDatabase&) = delete;

  void Exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << (error ? error : "?");
    }
    sqlite3_free(error);
  }
  // The first column of the first row as text; empty when there is none.
  std::string Text(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    std::string value;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
    } else if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0)) {
      value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    return value;
  }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace tarnwick::test

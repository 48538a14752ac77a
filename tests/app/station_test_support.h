#pragma once
// Helpers for the station's window tests: a private data folder for the results database, a
// profile file, and the finished units read back from the database.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <limits>
#include <string>
#include <vector>

#include "profile/profile.h"
#include "profile/profile_json.h"
#include "results/data_folder.h"
#include "results/sqlite_results_store.h"

namespace tarnwick::testing {

// $XDG_DATA_HOME pointed at a folder of the test's own while this lives.
class DataSandbox {
 public:
  DataSandbox() : old_(qgetenv("XDG_DATA_HOME")) {
    qputenv("XDG_DATA_HOME", folder_.path().toLocal8Bit());
  }
  ~DataSandbox() {
    if (old_.isEmpty()) {
      qunsetenv("XDG_DATA_HOME");
    } else {
      qputenv("XDG_DATA_HOME", old_);
    }
  }
  DataSandbox(const DataSandbox&) = delete;
  DataSandbox& operator=(const DataSandbox&) = delete;

  bool Ok() const { return folder_.isValid(); }
  QString Path(const QString& name) const { return folder_.filePath(name); }
  // Points the data folder somewhere else (a file, to make the database fail).
  void PointAt(const QString& path) { qputenv("XDG_DATA_HOME", path.toLocal8Bit()); }

 private:
  QTemporaryDir folder_;
  QByteArray old_;
};

// A temperature/humidity profile that writes network address 3; empty when it cannot be saved.
inline QString SaveThProfile(const QString& path) {
  Profile profile = DefaultProfile(TerminalKind::Th);
  profile.lora->insert_or_assign("network_address", std::string("3"));
  return SaveProfile(path.toStdString(), profile).ok() ? path : QString();
}

// Every unit in the default results database, oldest first (empty when it cannot be read).
inline std::vector<UnitRecord> RecordedUnits() {
  SqliteResultsStore store;
  if (!store.Open(DefaultResultsPath()).ok()) return {};
  auto units = store.Query(0, std::numeric_limits<std::int64_t>::max());
  return units.ok() ? units.value() : std::vector<UnitRecord>{};
}

}  // namespace tarnwick::testing

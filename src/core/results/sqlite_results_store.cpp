#include "results/sqlite_results_store.h"

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "kind/kind_table.h"
#include "results/data_folder.h"
#include "results/unit_time.h"

namespace tarnwick {
namespace {

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// The kind column holds a kind's key; which keys exist is the kind table's, checked before a
// row is written, so a new kind needs no new schema.
#define TARNWICK_UNITS_V2_COLUMNS                               \
  " id INTEGER PRIMARY KEY,"                                    \
  " time_ms INTEGER NOT NULL,"                                  \
  " utc_offset_min INTEGER NOT NULL,"                           \
  " time TEXT NOT NULL,"                                        \
  " station TEXT NOT NULL,"                                     \
  " kind TEXT NOT NULL,"                                        \
  " node_address TEXT NOT NULL,"                                \
  " firmware_version TEXT NOT NULL,"                            \
  " profile_name TEXT NOT NULL,"                                \
  " profile_hash TEXT NOT NULL,"                                \
  " written_values TEXT NOT NULL,"                              \
  " read_values TEXT NOT NULL,"                                 \
  " verdict TEXT NOT NULL CHECK (verdict IN ('pass', 'fail'))," \
  " reason TEXT NOT NULL"

// Version 3 keeps what the unit answered with before it was written, and the unit list row it
// was given. Rows of older files had neither: they read as empty.
#define TARNWICK_UNITS_V3_COLUMNS                 \
  " found_node_address TEXT NOT NULL DEFAULT ''," \
  " unit_list_hash TEXT NOT NULL DEFAULT '',"     \
  " unit_list_row INTEGER NOT NULL DEFAULT 0"

// Version 4 gives each unit its id (a UUID; empty in rows recorded before) and marks whether
// the shared server has it yet. Older rows have not been sent: a station that gets a server
// sends them too.
#define TARNWICK_UNITS_V4_COLUMNS   \
  " uuid TEXT NOT NULL DEFAULT ''," \
  " sent INTEGER NOT NULL DEFAULT 0"

// Version 5 keeps the serial port a unit was on: a station may work several at once. Older
// rows read as on no port.
#define TARNWICK_UNITS_V5_COLUMNS " port TEXT NOT NULL DEFAULT ''"

constexpr std::string_view kCreateSchema[] = {
    "CREATE TABLE units (" TARNWICK_UNITS_V2_COLUMNS "," TARNWICK_UNITS_V3_COLUMNS
    "," TARNWICK_UNITS_V4_COLUMNS "," TARNWICK_UNITS_V5_COLUMNS ")",
    "CREATE INDEX units_by_time ON units (time_ms, id)",
    "CREATE INDEX units_unsent ON units (id) WHERE sent = 0",
    "PRAGMA user_version = 5",
};

// Version 1 listed the kinds in a CHECK on the kind column. SQLite cannot drop a check, so the
// table is built again without it and the rows copied over, ids kept.
constexpr std::string_view kFromVersion1[] = {
    "CREATE TABLE units_v2 (" TARNWICK_UNITS_V2_COLUMNS ")",
    "INSERT INTO units_v2 SELECT id, time_ms, utc_offset_min, time, station, kind, node_address,"
    " firmware_version, profile_name, profile_hash, written_values, read_values, verdict, reason"
    " FROM units",
    "DROP TABLE units",
    "ALTER TABLE units_v2 RENAME TO units",
    "CREATE INDEX units_by_time ON units (time_ms, id)",
};

constexpr std::string_view kFromVersion2[] = {
    "ALTER TABLE units ADD COLUMN found_node_address TEXT NOT NULL DEFAULT ''",
    "ALTER TABLE units ADD COLUMN unit_list_hash TEXT NOT NULL DEFAULT ''",
    "ALTER TABLE units ADD COLUMN unit_list_row INTEGER NOT NULL DEFAULT 0",
    "PRAGMA user_version = 3",
};

constexpr std::string_view kFromVersion3[] = {
    "ALTER TABLE units ADD COLUMN uuid TEXT NOT NULL DEFAULT ''",
    "ALTER TABLE units ADD COLUMN sent INTEGER NOT NULL DEFAULT 0",
    "CREATE INDEX units_unsent ON units (id) WHERE sent = 0",
    "PRAGMA user_version = 4",
};

constexpr std::string_view kFromVersion4[] = {
    "ALTER TABLE units ADD COLUMN" TARNWICK_UNITS_V5_COLUMNS,
    "PRAGMA user_version = 5",
};
#undef TARNWICK_UNITS_V2_COLUMNS
#undef TARNWICK_UNITS_V3_COLUMNS
#undef TARNWICK_UNITS_V4_COLUMNS
#undef TARNWICK_UNITS_V5_COLUMNS
static_assert(kResultsSchemaVersion == 5, "the schema above is version 5");

// The sent column: 0 while the shared server does not have the unit yet.
constexpr int kSentToServer = 1;
constexpr int kRefusedByServer = 2;

// The columns ReadUnit reads, in its order.
constexpr char kUnitColumns[] =
    "time_ms, utc_offset_min, station, kind, node_address, firmware_version, profile_name,"
    " profile_hash, written_values, read_values, verdict, reason, id, found_node_address,"
    " unit_list_hash, unit_list_row, uuid, port";

// A passed unit's node address as a number: the column keeps the page's text ("00000124",
// "-0000001"), which SQLite reads as the number it spells.
constexpr char kPassedAddressOf[] =
    " FROM units WHERE kind = ?1 AND verdict = 'pass' AND node_address <> ''";

ResultsFailure Failed(std::string_view message, sqlite3* db) {
  // `message` is one of the texts of results_failure.h, in static storage.
  return {{message}, db ? sqlite3_errmsg(db) : "out of memory"};
}

Statement Prepare(sqlite3* db, std::string_view sql) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
  return Statement(statement, sqlite3_finalize);
}

// Runs a statement that takes no parameters, stepping through any rows it returns.
bool Run(sqlite3* db, std::string_view sql) {
  Statement statement = Prepare(db, sql);
  if (!statement) return false;
  int rc;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
  }
  return rc == SQLITE_DONE;
}

// The schema version in the file; false when the file cannot be read (not a database, say).
bool ReadSchemaVersion(sqlite3* db, int* version) {
  Statement statement = Prepare(db, "PRAGMA user_version");
  if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) return false;
  *version = sqlite3_column_int(statement.get(), 0);
  return true;
}

// Whether the file holds anything at all: tables, indexes, views.
bool HoldsObjects(sqlite3* db, bool* holds) {
  Statement statement = Prepare(db, "SELECT EXISTS (SELECT 1 FROM sqlite_master)");
  if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) return false;
  *holds = sqlite3_column_int(statement.get(), 0) != 0;
  return true;
}

ResultsFailure NewerSchema(int version) {
  return {{kResultsNewerText},
          "schema version " + std::to_string(version) + ", this program knows up to " +
              std::to_string(kResultsSchemaVersion)};
}

void RollBack(sqlite3* db) {
  if (!sqlite3_get_autocommit(db)) Run(db, "ROLLBACK");
}

bool BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT,
                             SQLITE_UTF8) == SQLITE_OK;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
              : std::string();
}

// One row of kUnitColumns.
Result<UnitRecord, ResultsFailure> ReadUnit(sqlite3_stmt* s) {
  UnitRecord unit;
  unit.timeMs = sqlite3_column_int64(s, 0);
  unit.utcOffsetMinutes = sqlite3_column_int(s, 1);
  unit.station = ColumnText(s, 2);
  const std::optional<TerminalKind> kind = KindFromName(ColumnText(s, 3));
  unit.nodeAddress = ColumnText(s, 4);
  unit.firmwareVersion = ColumnText(s, 5);
  unit.profileName = ColumnText(s, 6);
  unit.profileHash = ColumnText(s, 7);
  unit.writtenValues = ColumnText(s, 8);
  unit.readValues = ColumnText(s, 9);
  const std::optional<Verdict> verdict = VerdictFromCode(ColumnText(s, 10));
  unit.reason = ColumnText(s, 11);
  unit.foundNodeAddress = ColumnText(s, 13);
  unit.unitListHash = ColumnText(s, 14);
  unit.unitListRow = sqlite3_column_int64(s, 15);
  unit.id = ColumnText(s, 16);
  unit.port = ColumnText(s, 17);
  // Both columns hold known codes when this program wrote them; a row with another (edited
  // by hand, or a kind this program does not know) is reported rather than shown as
  // something it is not.
  if (!kind || !verdict) {
    return ResultsFailure{
        {kResultsQueryFailedText},
        "row " + std::to_string(sqlite3_column_int64(s, 12)) + " has an unknown kind or verdict"};
  }
  unit.kind = *kind;
  unit.verdict = *verdict;
  return unit;
}

}  // namespace

SqliteResultsStore::SqliteResultsStore() : SqliteResultsStore(Options{}) {}

SqliteResultsStore::SqliteResultsStore(Options options) : options_(options) {}

SqliteResultsStore::~SqliteResultsStore() {
  Close();
}

ResultsStatus SqliteResultsStore::Open(const std::string& path) {
  Close();
  if (path.empty()) {
    return ResultsFailure{{kResultsNoFolderText}, "neither XDG_DATA_HOME nor HOME is set"};
  }
  const std::string folder = std::filesystem::path(path).parent_path().string();
  if (const int error = CreatePrivateFolders(folder); error != 0) {
    return ResultsFailure{{kResultsFolderFailedText}, folder + ": " + std::strerror(error)};
  }

  // The units' records are private like their folder: SQLite would create the file by the
  // umask (often 0644), and its journals take the file's mode.
  if (const int error = CreatePrivateFile(path); error != 0) {
    return ResultsFailure{{kResultsOpenFailedText}, path + ": " + std::strerror(error)};
  }

  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  // Debian's SQLite reads a name that starts with "file:" as a URI with options; a file that
  // happens to be called so is meant as a plain name.
  const std::string name = path.starts_with("file:") ? "./" + path : path;
  if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    ResultsFailure failure = Failed(kResultsOpenFailedText, db);
    sqlite3_close_v2(db);
    return failure;
  }
  db_ = db;
  sqlite3_busy_timeout(db_, options_.busyTimeoutMs);
  // A newer program's file, or some other program's database, is refused before anything is
  // set on it: even switching the journal mode would rewrite its header.
  int version = 0;
  bool holdsObjects = false;
  if (!ReadSchemaVersion(db_, &version) || !HoldsObjects(db_, &holdsObjects)) {
    ResultsFailure failure = Failed(kResultsOpenFailedText, db_);
    Close();
    return failure;
  }
  if (version > kResultsSchemaVersion) {
    Close();
    return NewerSchema(version);
  }
  if (version == 0 && holdsObjects) {
    Close();
    return ResultsFailure{{kResultsForeignText}, "the file holds tables of another program"};
  }
  // WAL lets a reader (an export) run beside the station's writes; FULL syncs the log at every
  // commit, so a power cut right after a verdict still keeps that unit. Should the file system
  // refuse WAL, the rollback journal it keeps is just as safe, only less concurrent.
  if (!Run(db_, "PRAGMA journal_mode = WAL") || !Run(db_, "PRAGMA synchronous = FULL")) {
    ResultsFailure failure = Failed(kResultsOpenFailedText, db_);
    Close();
    return failure;
  }
  ResultsStatus schema = PrepareSchema();
  if (!schema.ok()) Close();
  return schema;
}

ResultsStatus SqliteResultsStore::PrepareSchema() {
  // IMMEDIATE takes the write lock first, so two programs opening a new file at once do not
  // both try to create the table.
  if (!Run(db_, "BEGIN IMMEDIATE")) return Failed(kResultsOpenFailedText, db_);
  // Read again under the lock: another program may have created the schema meanwhile.
  int found = 0;
  if (!ReadSchemaVersion(db_, &found)) {
    ResultsFailure failure = Failed(kResultsOpenFailedText, db_);
    RollBack(db_);
    return failure;
  }
  if (found > kResultsSchemaVersion) {
    RollBack(db_);
    return NewerSchema(found);
  }
  // Each older version is brought up step by step, all in the one transaction.
  std::vector<std::span<const std::string_view>> steps;
  if (found == 0) steps.push_back(kCreateSchema);
  if (found == 1) steps.push_back(kFromVersion1);
  if (found == 1 || found == 2) steps.push_back(kFromVersion2);
  if (found >= 1 && found <= 3) steps.push_back(kFromVersion3);
  if (found >= 1 && found <= 4) steps.push_back(kFromVersion4);
  for (std::span<const std::string_view> step : steps) {
    for (std::string_view sql : step) {
      if (!Run(db_, sql)) {
        ResultsFailure failure = Failed(kResultsOpenFailedText, db_);
        RollBack(db_);
        return failure;
      }
    }
  }
  if (!Run(db_, "COMMIT")) {
    ResultsFailure failure = Failed(kResultsOpenFailedText, db_);
    RollBack(db_);
    return failure;
  }
  return {};
}

Result<std::int64_t, ResultsFailure> SqliteResultsStore::Record(const UnitRecord& unit) {
  if (!db_) return ResultsFailure{{kResultsNotOpenText}, "the store is not open"};
  if (static_cast<std::size_t>(unit.kind) >= kKindTable.size()) {
    return ResultsFailure{{kResultsRecordFailedText},
                          "unknown kind " + std::to_string(static_cast<int>(unit.kind))};
  }
  if (!Run(db_, "BEGIN IMMEDIATE")) return Failed(kResultsRecordFailedText, db_);
  Statement insert =
      Prepare(db_,
              "INSERT INTO units (time_ms, utc_offset_min, time, station, kind, node_address,"
              " firmware_version, profile_name, profile_hash, written_values, read_values, verdict,"
              " reason, found_node_address, unit_list_hash, unit_list_row, uuid, port)"
              " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16,"
              " ?17, ?18)");
  sqlite3_stmt* s = insert.get();
  const bool bound =
      s && sqlite3_bind_int64(s, 1, unit.timeMs) == SQLITE_OK &&
      sqlite3_bind_int(s, 2, unit.utcOffsetMinutes) == SQLITE_OK &&
      BindText(s, 3, IsoTimeText(unit.timeMs, unit.utcOffsetMinutes)) &&
      BindText(s, 4, unit.station) && BindText(s, 5, std::string(KindName(unit.kind))) &&
      BindText(s, 6, unit.nodeAddress) && BindText(s, 7, unit.firmwareVersion) &&
      BindText(s, 8, unit.profileName) && BindText(s, 9, unit.profileHash) &&
      BindText(s, 10, unit.writtenValues) && BindText(s, 11, unit.readValues) &&
      BindText(s, 12, std::string(VerdictCode(unit.verdict))) && BindText(s, 13, unit.reason) &&
      BindText(s, 14, unit.foundNodeAddress) && BindText(s, 15, unit.unitListHash) &&
      sqlite3_bind_int64(s, 16, unit.unitListRow) == SQLITE_OK && BindText(s, 17, unit.id) &&
      BindText(s, 18, unit.port);
  if (!bound || sqlite3_step(s) != SQLITE_DONE) {
    ResultsFailure failure = Failed(kResultsRecordFailedText, db_);
    insert.reset();
    RollBack(db_);
    return failure;
  }
  insert.reset();
  const std::int64_t row = sqlite3_last_insert_rowid(db_);
  if (!Run(db_, "COMMIT")) {
    ResultsFailure failure = Failed(kResultsRecordFailedText, db_);
    RollBack(db_);
    return failure;
  }
  return row;
}

Result<std::vector<UnitRecord>, ResultsFailure> SqliteResultsStore::Query(std::int64_t fromMs,
                                                                          std::int64_t toMs) {
  std::vector<UnitRecord> units;
  ResultsStatus read = Stream(fromMs, toMs, [&](const UnitRecord& unit) {
    units.push_back(unit);
    return true;
  });
  if (!read.ok()) return std::move(read).error();
  return units;
}

ResultsStatus SqliteResultsStore::Stream(std::int64_t fromMs, std::int64_t toMs,
                                         const std::function<bool(const UnitRecord&)>& row) {
  if (!db_) return ResultsFailure{{kResultsNotOpenText}, "the store is not open"};
  std::string query = "SELECT ";
  query += kUnitColumns;
  query += " FROM units WHERE time_ms >= ?1 AND time_ms < ?2 ORDER BY time_ms, id";
  Statement select = Prepare(db_, query);
  sqlite3_stmt* s = select.get();
  if (!s || sqlite3_bind_int64(s, 1, fromMs) != SQLITE_OK ||
      sqlite3_bind_int64(s, 2, toMs) != SQLITE_OK) {
    return Failed(kResultsQueryFailedText, db_);
  }
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    auto unit = ReadUnit(s);
    if (!unit.ok()) return std::move(unit).error();
    if (!row(unit.value())) return {};
  }
  if (rc != SQLITE_DONE) return Failed(kResultsQueryFailedText, db_);
  return {};
}

Result<std::optional<std::int64_t>, ResultsFailure> SqliteResultsStore::HighestPassedAddress(
    TerminalKind kind) {
  if (!db_) return ResultsFailure{{kResultsNotOpenText}, "the store is not open"};
  std::string query = "SELECT MAX(CAST(node_address AS INTEGER))";
  query += kPassedAddressOf;
  Statement select = Prepare(db_, query);
  sqlite3_stmt* s = select.get();
  if (!s || !BindText(s, 1, std::string(KindName(kind))) || sqlite3_step(s) != SQLITE_ROW) {
    return Failed(kResultsQueryFailedText, db_);
  }
  if (sqlite3_column_type(s, 0) == SQLITE_NULL) return std::optional<std::int64_t>();
  return std::optional<std::int64_t>(sqlite3_column_int64(s, 0));
}

Result<bool, ResultsFailure> SqliteResultsStore::AddressPassed(TerminalKind kind,
                                                               std::int64_t address) {
  if (!db_) return ResultsFailure{{kResultsNotOpenText}, "the store is not open"};
  std::string query = "SELECT EXISTS (SELECT 1";
  query += kPassedAddressOf;
  query += " AND CAST(node_address AS INTEGER) = ?2)";
  Statement select = Prepare(db_, query);
  sqlite3_stmt* s = select.get();
  if (!s || !BindText(s, 1, std::string(KindName(kind))) ||
      sqlite3_bind_int64(s, 2, address) != SQLITE_OK || sqlite3_step(s) != SQLITE_ROW) {
    return Failed(kResultsQueryFailedText, db_);
  }
  return sqlite3_column_int(s, 0) != 0;
}

Result<std::int64_t, ResultsFailure> SqliteResultsStore::LastListRow(const std::string& listHash) {
  if (!db_) return ResultsFailure{{kResultsNotOpenText}, "the store is not open"};
  Statement select =
      Prepare(db_, "SELECT COALESCE(MAX(unit_list_row), 0) FROM units WHERE unit_list_hash = ?1");
  sqlite3_stmt* s = select.get();
  if (!s || !BindText(s, 1, listHash) || sqlite3_step(s) != SQLITE_ROW) {
    return Failed(kResultsQueryFailedText, db_);
  }
  return sqlite3_column_int64(s, 0);
}

Result<std::vector<LocalUnit>, ResultsFailure> SqliteResultsStore::Unsent(std::size_t limit) {
  if (!db_) return ResultsFailure{{kResultsNotOpenText}, "the store is not open"};
  std::string query = "SELECT ";
  query += kUnitColumns;
  query += " FROM units WHERE sent = 0 ORDER BY id LIMIT ?1";
  Statement select = Prepare(db_, query);
  sqlite3_stmt* s = select.get();
  if (!s || sqlite3_bind_int64(s, 1, static_cast<std::int64_t>(limit)) != SQLITE_OK) {
    return Failed(kResultsQueryFailedText, db_);
  }
  std::vector<LocalUnit> units;
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    auto unit = ReadUnit(s);
    if (!unit.ok()) return std::move(unit).error();
    units.push_back({sqlite3_column_int64(s, 12), std::move(unit).value()});
  }
  if (rc != SQLITE_DONE) return Failed(kResultsQueryFailedText, db_);
  return units;
}

Result<std::int64_t, ResultsFailure> SqliteResultsStore::UnsentCount() {
  if (!db_) return ResultsFailure{{kResultsNotOpenText}, "the store is not open"};
  Statement select = Prepare(db_, "SELECT COUNT(*) FROM units WHERE sent = 0");
  sqlite3_stmt* s = select.get();
  if (!s || sqlite3_step(s) != SQLITE_ROW) return Failed(kResultsQueryFailedText, db_);
  return sqlite3_column_int64(s, 0);
}

ResultsStatus SqliteResultsStore::GiveId(std::int64_t row, const std::string& id) {
  if (!db_) return ResultsFailure{{kResultsNotOpenText}, "the store is not open"};
  // Only a row without one: an id once given is the unit's for good.
  Statement update = Prepare(db_, "UPDATE units SET uuid = ?1 WHERE id = ?2 AND uuid = ''");
  sqlite3_stmt* s = update.get();
  if (!s || !BindText(s, 1, id) || sqlite3_bind_int64(s, 2, row) != SQLITE_OK ||
      sqlite3_step(s) != SQLITE_DONE) {
    return Failed(kResultsRecordFailedText, db_);
  }
  return {};
}

ResultsStatus SqliteResultsStore::MarkSent(std::int64_t row) {
  return SetSent(row, kSentToServer);
}

ResultsStatus SqliteResultsStore::MarkRefused(std::int64_t row) {
  return SetSent(row, kRefusedByServer);
}

ResultsStatus SqliteResultsStore::SetSent(std::int64_t row, int mark) {
  if (!db_) return ResultsFailure{{kResultsNotOpenText}, "the store is not open"};
  Statement update = Prepare(db_, "UPDATE units SET sent = ?2 WHERE id = ?1");
  sqlite3_stmt* s = update.get();
  if (!s || sqlite3_bind_int64(s, 1, row) != SQLITE_OK ||
      sqlite3_bind_int(s, 2, mark) != SQLITE_OK || sqlite3_step(s) != SQLITE_DONE) {
    return Failed(kResultsRecordFailedText, db_);
  }
  return {};
}

void SqliteResultsStore::Close() {
  if (!db_) return;
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

}  // namespace tarnwick

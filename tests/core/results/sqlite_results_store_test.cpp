/*
 * Drives the SQLite results store through files on disk. Most tests open a store in a fresh
 * temporary folder, record sample units and query them back, while a second raw connection checks
 * what the file really holds or plants what another program might have written. Covered are the
 * schema and its upgrades, time ranges, unsent units, addresses already given, and failures such
 * as a locked file, a foreign database or an unknown kind. A store must be opened before use, and
 * one that refuses a file must leave it unchanged.
 */
#include "results/sqlite_results_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/results/results_test_support.h"
#include "kind/kind_table.h"

namespace tarnwick {
namespace {

using test::RawDatabase;
using test::SampleUnit;
using test::TempFolder;

// The whole file in binary, for byte-by-byte comparison and for loading SQL fixtures. A file that
// cannot be opened gives an empty string.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class SqliteResultsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.Path().empty());
    // Only the name is set here; the file appears when a test opens it, so a test can first plant
    // content of its own.
    path_ = folder_.File("results.sqlite");
  }

  // Every unit the store holds, oldest first.
  std::vector<UnitRecord> All(ResultsStore& store) {
    // The upper end is excluded from a query, so this range takes in every time but INT64_MAX
    // itself.
    auto units = store.Query(INT64_MIN, INT64_MAX);
    EXPECT_TRUE(units.ok()) << (units.ok() ? "" : units.error().reason);
    return units.ok() ? units.value() : std::vector<UnitRecord>{};
  }

  // Holds the files of one test and removes them when the fixture goes; stores local to a test are
  // closed before that.
  TempFolder folder_;
  std::string path_;
};

TEST_F(SqliteResultsStoreTest, OpenCreatesVersionedSchemaInWalMode) {
  SqliteResultsStore store;
  ASSERT_TRUE(store.Open(path_).ok());
  EXPECT_TRUE(store.IsOpen());
  EXPECT_TRUE(All(store).empty());

  RawDatabase raw(path_);
  EXPECT_EQ(raw.Text("PRAGMA user_version"), std::to_string(kResultsSchemaVersion));
  // WAL mode is recorded in the database file, so a connection that never asked for it reports it
  // as well.
  EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(raw.Text("SELECT name FROM sqlite_master WHERE type = 'table'"), "units");
}

TEST_F(SqliteResultsStoreTest, OpenCreatesMissingFoldersPrivate) {
  const std::string nested = folder_.File("share/tarnwick/results.sqlite");
  SqliteResultsStore store;
  ASSERT_TRUE(store.Open(nested).ok());
  for (const char* folder : {"share", "share/tarnwick"}) {
    // Both levels must be private, not just the innermost folder.
    struct stat info {};
    ASSERT_EQ(::stat(folder_.File(folder).c_str(), &info), 0) << folder;
    EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
  }
  // The file too, whatever the umask lets through, and the journal SQLite keeps beside it.
  for (const char* file : {"share/tarnwick/results.sqlite", "share/tarnwick/results.sqlite-wal"}) {
    struct stat info {};
    ASSERT_EQ(::stat(folder_.File(file).c_str(), &info), 0) << file;
    EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
  }
}

TEST_F(SqliteResultsStoreTest, UnitReadsBackFieldForField) {
  // Every field the sample leaves at its default is filled here except the id, so a column that is
  // not written or not read shows up in the comparison.
  UnitRecord unit = SampleUnit(1'765'840'756'123, "00000124");
  unit.verdict = Verdict::Fail;
  unit.reason = "网络地址: 写入 1234，读回 1235";
  unit.readValues = R"({"network_address":"1235"})";
  unit.foundNodeAddress = "00012345";
  unit.unitListHash = "9f2c";
  unit.unitListRow = 7;
  SqliteResultsStore store;
  ASSERT_TRUE(store.Open(path_).ok());
  auto row = store.Record(unit);
  ASSERT_TRUE(row.ok()) << row.error().reason;

  EXPECT_EQ(All(store), std::vector<UnitRecord>{unit});
  // The stored time text is what a person reading the file sees.
  RawDatabase raw(path_);
  EXPECT_EQ(raw.Text("SELECT time FROM units"), "2025-12-16T07:19:16.123+08:00");
  // Kind and verdict are stored as words, not as enum numbers, so reordering the enums does not
  // change the meaning of old rows.
  EXPECT_EQ(raw.Text("SELECT kind || ' ' || verdict FROM units"), "th fail");
}

TEST_F(SqliteResultsStoreTest, EveryKindAndVerdictSurvives) {
  SqliteResultsStore store;
  ASSERT_TRUE(store.Open(path_).ok());
  std::vector<UnitRecord> units;
  std::int64_t time = 1000;
  // Walking the program's own list of kinds brings a newly added kind into the test without a
  // change here.
  for (TerminalKind kind : kTerminalKinds) {
    for (Verdict verdict : {Verdict::Pass, Verdict::Fail}) {
      // Each unit gets its own millisecond, so the query returns them in the order they are
      // collected for the comparison.
      UnitRecord unit = SampleUnit(time++, "1");
      unit.kind = kind;
      unit.verdict = verdict;
      ASSERT_TRUE(store.Record(unit).ok());
      units.push_back(unit);
    }
  }
  EXPECT_EQ(All(store), units);
}

TEST_F(SqliteResultsStoreTest, QueryTakesFromAndLeavesTo) {
  SqliteResultsStore store;
  ASSERT_TRUE(store.Open(path_).ok());
  // Recorded out of order: a query sorts by time, and by arrival within the same millisecond.
  for (auto [time, address] : std::initializer_list<std::pair<std::int64_t, const char*>>{
           {2000, "c"}, {999, "a"}, {1000, "b1"}, {3000, "d"}, {1000, "b2"}}) {
    ASSERT_TRUE(store.Record(SampleUnit(time, address)).ok());
  }
  // Addresses name the units, so each case checks which units come back and in what order. b1 and
  // b2 share the time 1000 and must keep their order of arrival.
  struct Case {
    std::int64_t from, to;
    std::vector<std::string> addresses;
  };
  for (const Case& c : std::vector<Case>{
           {1000, 3000, {"b1", "b2", "c"}},  // from included, to left out
           {1001, 3001, {"c", "d"}},         // just past an edge
           {0, 999, {}},                     // ends right before the first unit
           {3000, 3000, {}},                 // empty range
           {3000, 1000, {}},                 // reversed range
           {INT64_MIN, INT64_MAX, {"a", "b1", "b2", "c", "d"}},
       }) {
    auto units = store.Query(c.from, c.to);
    // Empty and reversed ranges are no errors: they succeed with no units.
    ASSERT_TRUE(units.ok());
    std::vector<std::string> addresses;
    for (const UnitRecord& unit : units.value()) addresses.push_back(unit.nodeAddress);
    EXPECT_EQ(addresses, c.addresses) << c.from << ".." << c.to;
  }
}

TEST_F(SqliteResultsStoreTest, QuotesChineseAndSqlInTextAreKeptVerbatim) {
  // The length 10 is given because a string built from a plain literal would end at the NUL after
  // "nul". The text has to come back with all ten characters, so it must be neither bound nor read
  // as a NUL-terminated string.
  const std::vector<std::string> texts = {
      "'); DROP TABLE units; --",
      "O'Brien \"quoted\" \\ back",
      "温湿度 配置 「甲」",
      std::string("nul\0inside", 10),
      "",
  };
  SqliteResultsStore store;
  ASSERT_TRUE(store.Open(path_).ok());
  std::vector<UnitRecord> units;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    UnitRecord unit = SampleUnit(static_cast<std::int64_t>(i), texts[i]);
    // The same text goes into several columns at once, so a column that is pasted into the SQL or
    // cut short stands out. The written and read values need not be JSON for the store.
    unit.station = unit.firmwareVersion = unit.profileName = unit.profileHash = unit.writtenValues =
        unit.readValues = unit.reason = texts[i];
    ASSERT_TRUE(store.Record(unit).ok()) << i;
    units.push_back(unit);
  }
  EXPECT_EQ(All(store), units);
}

TEST_F(SqliteResultsStoreTest, ReopenedFileKeepsEarlierUnits) {
  {
    // The inner scope destroys the first store, so the second one reads from the file and not from
    // anything kept in memory.
    SqliteResultsStore store;
    ASSERT_TRUE(store.Open(path_).ok());
    ASSERT_TRUE(store.Record(SampleUnit(1, "first")).ok());
  }
  SqliteResultsStore store;
  ASSERT_TRUE(store.Open(path_).ok());
  ASSERT_TRUE(store.Record(SampleUnit(2, "second")).ok());
  ASSERT_EQ(All(store).size(), 2u);
  EXPECT_EQ(All(store)[0].nodeAddress, "first");
}

TEST_F(SqliteResultsStoreTest, RecordedUnitIsVisibleToAnotherConnectionAtOnce) {
  SqliteResultsStore writer;
  ASSERT_TRUE(writer.Open(path_).ok());
  // A separate store has its own connection and sees only what the writer has committed.
  SqliteResultsStore reader;
  ASSERT_TRUE(reader.Open(path_).ok());
  ASSERT_TRUE(writer.Record(SampleUnit(5, "00000007")).ok());
  // The writer stays open: nothing waits for a close or a checkpoint.
  auto units = reader.Query(0, 10);
  ASSERT_TRUE(units.ok());
  ASSERT_EQ(units.value().size(), 1u);
  EXPECT_EQ(units.value()[0].nodeAddress, "00000007");
}

TEST_F(SqliteResultsStoreTest, UnitsSurviveAProcessThatDiesWithoutClosing) {
  // The fork comes before any database is open in the parent, because an SQLite connection must
  // not be carried into a child process.
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    SqliteResultsStore store;
    // The child reports through its exit code: a failed gtest assertion there would be noted only
    // in the child's copy of the test state and be lost to the parent.
    const bool recorded = store.Open(path_).ok() && store.Record(SampleUnit(1, "a")).ok() &&
                          store.Record(SampleUnit(2, "b")).ok();
    // As a crash would: no destructor, no close, the write-ahead log left behind.
    _exit(recorded ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // WIFEXITED also rules out a child killed by a signal, for which the exit code has no meaning.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  SqliteResultsStore store;
  ASSERT_TRUE(store.Open(path_).ok());
  // Opening the file again has to recover both units from the log that was left behind.
  ASSERT_EQ(All(store).size(), 2u);
  EXPECT_EQ(All(store)[1].nodeAddress, "b");
}

TEST_F(SqliteResultsStoreTest, NewerSchemaIsRefusedAndLeftAlone) {
  {
    // The raw connection closes at the end of this scope, so the bytes taken below are the settled
    // state of the file.
    RawDatabase raw(path_);
    raw.Exec("CREATE TABLE units (id INTEGER PRIMARY KEY, future TEXT)");
    raw.Exec("INSERT INTO units (future) VALUES ('keep me')");
    // One above the version this program writes, so the test keeps its meaning when the version
    // goes up.
    raw.Exec("PRAGMA user_version = " + std::to_string(kResultsSchemaVersion + 1));
  }
  const std::string before = Bytes(path_);

  SqliteResultsStore store;
  ResultsStatus opened = store.Open(path_);
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(opened.error().message.Text(), kResultsNewerText);
  EXPECT_NE(
      opened.error().reason.find("schema version " + std::to_string(kResultsSchemaVersion + 1)),
      std::string::npos)
      << opened.error().reason;
  EXPECT_FALSE(store.IsOpen());

  RawDatabase raw(path_);
  EXPECT_EQ(raw.Text("PRAGMA user_version"), std::to_string(kResultsSchemaVersion + 1));
  EXPECT_EQ(raw.Text("SELECT future FROM units"), "keep me");
  // Even switching to WAL mode would rewrite bytes in the file's header, so equality means the
  // refusal came before any change.
  EXPECT_EQ(Bytes(path_), before);
}

// A file the first schema wrote (kinds in an SQL check) opens, keeps its units and their ids,
// and takes new ones; afterwards the kind is the program's to check, not the schema's.
TEST_F(SqliteResultsStoreTest, FirstSchemaIsBroughtUpToDateWithItsUnits) {
  {
    RawDatabase raw(path_);
    raw.Exec(Bytes(TARNWICK_SOURCE_DIR "/tests/core/results/results_schema_v1.sql"));
    // Makes sure the fixture really is of the first schema; a load that failed would otherwise let
    // the store create a new file and test no upgrade.
    ASSERT_EQ(raw.Text("PRAGMA user_version"), "1");
  }
  SqliteResultsStore store;
  ResultsStatus opened = store.Open(path_);
  ASSERT_TRUE(opened.ok()) << opened.error().reason;

  const std::vector<UnitRecord> units = All(store);
  ASSERT_EQ(units.size(), 2u);
  EXPECT_EQ(units[0].kind, TerminalKind::Level);
  EXPECT_EQ(units[0].profileName, "液位 配置");
  EXPECT_EQ(units[0].verdict, Verdict::Pass);
  EXPECT_EQ(units[1].kind, TerminalKind::Smoke);
  EXPECT_EQ(units[1].nodeAddress, "00000125");
  EXPECT_EQ(units[1].reason, "power: 写入 20，读回 19");
  ASSERT_TRUE(store.Record(SampleUnit(1765840758000, "00000126")).ok());

  RawDatabase raw(path_);
  EXPECT_EQ(raw.Text("PRAGMA user_version"), std::to_string(kResultsSchemaVersion));
  // The old rows keep 7 and 9 with the gap between them, and the new unit follows the highest id
  // as 10. An upgrade that numbered rows afresh would give 1,2,3.
  EXPECT_EQ(raw.Text("SELECT group_concat(id) FROM units"), "7,9,10");
  EXPECT_EQ(raw.Text("SELECT name FROM sqlite_master WHERE type = 'index'"), "units_by_time");
  // A kind this program does not know gets in (a newer program's), and is reported on reading.
  raw.Exec(
      "INSERT INTO units SELECT 11, time_ms + 1, utc_offset_min, time, station, 'sixth',"
      " node_address, firmware_version, profile_name, profile_hash, written_values,"
      " read_values, verdict, reason, found_node_address, unit_list_hash, unit_list_row, uuid,"
      " sent, port FROM units WHERE id = 10");
  auto read = store.Query(INT64_MIN, INT64_MAX);
  // One row of unknown kind fails the whole query instead of being skipped, and the reason names
  // the row, so a reader is not handed an incomplete list without notice.
  ASSERT_FALSE(read.ok());
  EXPECT_NE(read.error().reason.find("row 11"), std::string::npos) << read.error().reason;
}

// A file of the second schema opens with its units, which read as having no address found
// before the write and no list row; new units keep both.
TEST_F(SqliteResultsStoreTest, SecondSchemaGainsTheUnitsOwnIdentity) {
  {
    RawDatabase raw(path_);
    raw.Exec(Bytes(TARNWICK_SOURCE_DIR "/tests/core/results/results_schema_v2.sql"));
    ASSERT_EQ(raw.Text("PRAGMA user_version"), "2");
  }
  SqliteResultsStore store;
  ResultsStatus opened = store.Open(path_);
  ASSERT_TRUE(opened.ok()) << opened.error().reason;
  std::vector<UnitRecord> units = All(store);
  ASSERT_EQ(units.size(), 2u);
  EXPECT_EQ(units[0].nodeAddress, "00001001");
  // The second schema had no such value, so an old unit reads as an empty address and row 0, the
  // same as a unit that never had them.
  EXPECT_EQ(units[0].foundNodeAddress, "");
  EXPECT_EQ(units[0].unitListRow, 0);
  EXPECT_EQ(units[1].reason, "network_address 写入 3，读回 4");

  UnitRecord unit = SampleUnit(1765840758000, "00001002");
  unit.foundNodeAddress = "00012345";
  ASSERT_TRUE(store.Record(unit).ok());
  units = All(store);
  ASSERT_EQ(units.size(), 3u);
  EXPECT_EQ(units[2], unit);
  // The old units count for the addresses already given.
  auto highest = store.HighestPassedAddress(TerminalKind::Th);
  ASSERT_TRUE(highest.ok());
  // 00001002 was just recorded as passed and is above the old 00001001.
  EXPECT_EQ(highest.value(), 1002);
  RawDatabase raw(path_);
  EXPECT_EQ(raw.Text("PRAGMA user_version"), std::to_string(kResultsSchemaVersion));

  // None has reached a server yet: all wait, oldest first, the old ones without an id until
  // the sender gives them one, which then stays.
  unit.id = "00000000-0000-4000-8000-00000000000a";
  // The same unit goes in a second time, now with an id: two old rows, one new row without an id
  // and this one make the four below.
  ASSERT_TRUE(store.Record(unit).ok());
  auto unsent = store.Unsent(10);
  ASSERT_TRUE(unsent.ok()) << unsent.error().reason;
  ASSERT_EQ(unsent.value().size(), 4u);
  EXPECT_EQ(unsent.value()[0].unit.nodeAddress, "00001001");
  EXPECT_EQ(unsent.value()[0].unit.id, "");
  EXPECT_EQ(unsent.value()[3].unit.id, unit.id);
  // The row is the store's handle for GiveId and MarkSent, and it grows with the order of
  // recording.
  EXPECT_LT(unsent.value()[2].row, unsent.value()[3].row);
  ASSERT_TRUE(store.GiveId(unsent.value()[0].row, "first").ok());
  // The second call succeeds but changes nothing, so a sender that tries again cannot give a unit
  // a new identity.
  ASSERT_TRUE(store.GiveId(unsent.value()[0].row, "second").ok());
  ASSERT_TRUE(store.MarkSent(unsent.value()[1].row).ok());
  // Four less the one marked as sent.
  EXPECT_EQ(store.UnsentCount().value(), 3);
  unsent = store.Unsent(2);
  ASSERT_EQ(unsent.value().size(), 2u);
  EXPECT_EQ(unsent.value()[0].unit.id, "first");
  // The second old unit was sent, so the next in line is the first newly recorded one.
  EXPECT_EQ(unsent.value()[1].unit.nodeAddress, "00001002");
}

// The addresses already given are those of passed units of the same kind, compared as numbers
// whatever their leading zeros.
TEST_F(SqliteResultsStoreTest, AddressesGivenArePassedUnitsOfTheKind) {
  SqliteResultsStore store;
  ASSERT_TRUE(store.Open(path_).ok());
  struct Unit {
    TerminalKind kind;
    const char* address;
    Verdict verdict;
  };
  // Each row tries one rule: 1009 is higher but failed, 5000 belongs to another kind, -0000001 is
  // a number below zero, and the empty address is no number at all.
  const Unit units[] = {
      {TerminalKind::Th, "00001001", Verdict::Pass},
      {TerminalKind::Th, "1003", Verdict::Pass},
      {TerminalKind::Th, "00001009", Verdict::Fail},
      {TerminalKind::Smoke, "00005000", Verdict::Pass},
      {TerminalKind::Th, "-0000001", Verdict::Pass},
      {TerminalKind::Th, "", Verdict::Pass},
  };
  std::int64_t time = 1;
  for (const Unit& u : units) {
    UnitRecord unit = SampleUnit(time++, u.address);
    unit.kind = u.kind;
    unit.verdict = u.verdict;
    ASSERT_TRUE(store.Record(unit).ok());
  }
  EXPECT_EQ(store.HighestPassedAddress(TerminalKind::Th).value(), 1003);
  EXPECT_EQ(store.HighestPassedAddress(TerminalKind::Smoke).value(), 5000);
  // A kind without passed units is a success holding nullopt, not an error, and not 0, which could
  // be taken for an address.
  EXPECT_EQ(store.HighestPassedAddress(TerminalKind::Angle).value(), std::nullopt);

  const struct {
    TerminalKind kind;
    std::int64_t address;
    bool held;
  } cases[] = {
      {TerminalKind::Th, 1001, true},  {TerminalKind::Th, 1003, true},
      {TerminalKind::Th, 1002, false}, {TerminalKind::Th, 1009, false},  // failed only
      {TerminalKind::Th, 5000, false}, {TerminalKind::Smoke, 5000, true},
      {TerminalKind::Th, -1, true},    {TerminalKind::Th, 0, false},  // the empty address
  };
  for (const auto& c : cases) {
    // Answers for one address where the highest cannot: 1002 lies below 1003 and is still free.
    auto held = store.AddressPassed(c.kind, c.address);
    ASSERT_TRUE(held.ok());
    EXPECT_EQ(held.value(), c.held) << KindName(c.kind) << " " << c.address;
  }
}

TEST_F(SqliteResultsStoreTest, LastListRowIsTheListsHighestRecordedRowPassOrFail) {
  SqliteResultsStore store;
  ASSERT_TRUE(store.Open(path_).ok());
  // Rows count from 1, so 0 says that nothing of this list has been recorded yet.
  EXPECT_EQ(store.LastListRow("aa").value(), 0);
  std::int64_t time = 1;
  for (const auto& [hash, row, verdict] :
       {std::tuple{"aa", 1, Verdict::Pass}, std::tuple{"aa", 2, Verdict::Fail},
        std::tuple{"bb", 9, Verdict::Pass}, std::tuple{"", 0, Verdict::Pass}}) {
    UnitRecord unit = SampleUnit(time++, "1");
    unit.unitListHash = hash;
    unit.unitListRow = row;
    unit.verdict = verdict;
    ASSERT_TRUE(store.Record(unit).ok());
  }
  // Row 2 failed and still counts, since the question is how far the list has been worked through.
  // Row 9 belongs to another list and does not interfere.
  EXPECT_EQ(store.LastListRow("aa").value(), 2);
  EXPECT_EQ(store.LastListRow("bb").value(), 9);
  EXPECT_EQ(store.LastListRow("cc").value(), 0);
}

TEST_F(SqliteResultsStoreTest, AnotherProgramsDatabaseIsRefusedAndLeftAlone) {
  {
    RawDatabase raw(path_);
    // No user_version is set, so it reads 0 just as in a brand-new file; only the strange table
    // tells the two apart.
    raw.Exec("CREATE TABLE contacts (name TEXT)");
  }
  const std::string before = Bytes(path_);
  SqliteResultsStore store;
  ResultsStatus opened = store.Open(path_);
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(opened.error().message.Text(), kResultsForeignText);
  EXPECT_EQ(Bytes(path_), before);
}

TEST_F(SqliteResultsStoreTest, OpenFailuresSayWhy) {
  {
    std::ofstream(folder_.File("not-a-database")) << "this is a spreadsheet, honestly\n"
                                                  << std::string(600, 'x');
  }
  std::ofstream(folder_.File("plain-file")) << "x";
  struct Case {
    std::string path;
    std::string_view message;
    std::string reasonPart;
  };
  // The cases fail at different stages: the content is no database, a parent folder is a file, the
  // path is the folder itself, and the path is empty. The empty path is what DefaultResultsPath
  // gives when neither variable is set, hence HOME in the reason.
  for (const Case& c : std::vector<Case>{
           {folder_.File("not-a-database"), kResultsOpenFailedText, "not a database"},
           {folder_.File("plain-file/results.sqlite"), kResultsFolderFailedText, "plain-file"},
           {folder_.File(""), kResultsOpenFailedText, "unable to open"},
           {"", kResultsNoFolderText, "HOME"},
       }) {
    SqliteResultsStore store;
    ResultsStatus opened = store.Open(c.path);
    ASSERT_FALSE(opened.ok()) << c.path;
    EXPECT_EQ(opened.error().message.Text(), c.message) << c.path;
    EXPECT_NE(opened.error().reason.find(c.reasonPart), std::string::npos)
        << c.path << ": " << opened.error().reason;
    EXPECT_FALSE(store.IsOpen());
  }
  // The file that was refused must still begin with its own text.
  EXPECT_EQ(Bytes(folder_.File("not-a-database")).substr(0, 6), "this i");
}

TEST_F(SqliteResultsStoreTest, ClosedStoreRefusesWithAMessage) {
  SqliteResultsStore store;
  // This store was never opened, the second half uses one that was closed; both get the same
  // message instead of touching a null connection.
  auto recorded = store.Record(SampleUnit(1, "1"));
  ASSERT_FALSE(recorded.ok());
  EXPECT_EQ(recorded.error().message.Text(), kResultsNotOpenText);

  ASSERT_TRUE(store.Open(path_).ok());
  store.Close();
  EXPECT_FALSE(store.IsOpen());
  auto queried = store.Query(0, 1);
  ASSERT_FALSE(queried.ok());
  EXPECT_EQ(queried.error().message.Text(), kResultsNotOpenText);
}

TEST_F(SqliteResultsStoreTest, LockedFileFailsTheUnitCleanlyAndTheNextOneGoesIn) {
  // With no busy timeout the write fails at once; otherwise the test would wait for a lock that is
  // released only further down.
  SqliteResultsStore store(SqliteResultsStore::Options{.busyTimeoutMs = 0});
  ASSERT_TRUE(store.Open(path_).ok());
  {
    // Another program holds the write lock.
    RawDatabase other(path_);
    // IMMEDIATE takes the write lock right away, where a plain BEGIN would wait for the first
    // write.
    other.Exec("BEGIN IMMEDIATE");
    auto recorded = store.Record(SampleUnit(1, "locked out"));
    ASSERT_FALSE(recorded.ok());
    EXPECT_EQ(recorded.error().message.Text(), kResultsRecordFailedText);
    EXPECT_NE(recorded.error().reason.find("locked"), std::string::npos) << recorded.error().reason;
    other.Exec("ROLLBACK");
  }
  ASSERT_TRUE(store.Record(SampleUnit(2, "after")).ok());
  // The unit that was locked out is not kept for a later attempt: the caller has been told, and
  // only the next unit is in the file.
  ASSERT_EQ(All(store).size(), 1u);
  EXPECT_EQ(All(store)[0].nodeAddress, "after");
}

TEST_F(SqliteResultsStoreTest, RefusedRowLeavesNoOpenTransaction) {
  SqliteResultsStore store;
  ASSERT_TRUE(store.Open(path_).ok());
  UnitRecord bad = SampleUnit(1, "bad");
  bad.kind = static_cast<TerminalKind>(99);  // no row in the kind table
  auto recorded = store.Record(bad);
  ASSERT_FALSE(recorded.ok());
  EXPECT_EQ(recorded.error().message.Text(), kResultsRecordFailedText);
  EXPECT_NE(recorded.error().reason.find("unknown kind"), std::string::npos)
      << recorded.error().reason;

  // Had the failed unit left its transaction open, this one would never reach the disk.
  ASSERT_TRUE(store.Record(SampleUnit(2, "good")).ok());
  // Another connection sees committed rows only, so it proves more than a query through the store
  // itself, which would also see its own uncommitted ones.
  RawDatabase raw(path_);
  EXPECT_EQ(raw.Text("SELECT group_concat(node_address) FROM units"), "good");
}

TEST_F(SqliteResultsStoreTest, RelativeNameThatLooksLikeAUriIsAPlainFile) {
  const std::filesystem::path before = std::filesystem::current_path();
  // The name must be relative to begin with "file:", so the test moves into the folder for the
  // length of the call.
  std::filesystem::current_path(folder_.Path());
  SqliteResultsStore store;
  ResultsStatus opened = store.Open("file:results?mode=ro");
  // Goes back before the assertion, because a failed ASSERT returns at once and would leave later
  // tests in the wrong folder.
  std::filesystem::current_path(before);
  ASSERT_TRUE(opened.ok()) << opened.error().reason;
  // Read as a URI the name would mean a file called results opened read-only, and this write would
  // fail.
  ASSERT_TRUE(store.Record(SampleUnit(1, "1")).ok());
  EXPECT_TRUE(std::filesystem::exists(folder_.File("file:results?mode=ro")));
}

TEST_F(SqliteResultsStoreTest, OpeningAgainSwitchesFiles) {
  SqliteResultsStore store;
  ASSERT_TRUE(store.Open(folder_.File("a.sqlite")).ok());
  ASSERT_TRUE(store.Record(SampleUnit(1, "in a")).ok());
  // No Close comes in between: opening has to let go of the first file by itself, and the empty
  // result shows that queries go to the second one.
  ASSERT_TRUE(store.Open(folder_.File("b.sqlite")).ok());
  EXPECT_TRUE(All(store).empty());
}

}  // namespace
}  // namespace tarnwick

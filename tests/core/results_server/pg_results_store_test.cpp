// The shared results server against a real PostgreSQL server of the test run's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/results/results_test_support.h"
#include "pg_test_support.h"
#include "results_server/connection_text.h"
#include "results_server/pg_results_store.h"
#include "results_server/server_texts.h"

namespace tarnwick::test {
namespace {

UnitRecord ServerUnit(std::string id, std::string nodeAddress) {
  UnitRecord unit = SampleUnit(1'765'840'756'123, std::move(nodeAddress));
  unit.id = std::move(id);
  // As the server gives jsonb back.
  unit.writtenValues = R"({"lora": {"frequency": "470.3", "node_address": "00000124"}})";
  unit.readValues = unit.writtenValues;
  return unit;
}

class PgResultsStoreTest : public PgTest {};

TEST_F(PgResultsStoreTest, StationRoleStoresAUnitOnceWithItsTextAsItIs) {
  ASSERT_NO_FATAL_FAILURE(InitSchema());
  Db().GrantStation();
  PgResultsStore store;
  const ResultsStatus opened = store.Open(Db().Station());
  ASSERT_TRUE(opened.ok()) << opened.error().reason;

  UnitRecord unit = ServerUnit("6f1c1f9e-6a55-4c1e-9a51-0c6b1d7e2a01", "0'; DROP TABLE results;--");
  unit.verdict = Verdict::Fail;
  unit.reason = "网络地址: 写入 \"1234\"，读回 '1235' $1 \\x";
  unit.station = "工位 3 \"east\"";
  unit.foundNodeAddress = "00012345";
  unit.unitListHash = "9f2c";
  unit.unitListRow = 7;
  auto sent = store.Send(unit, 41);
  ASSERT_TRUE(sent.ok()) << sent.error().reason;
  EXPECT_EQ(sent.value(), SendOutcome::Stored);
  // Again, as after an answer that was lost: the server keeps the first.
  sent = store.Send(unit, 41);
  ASSERT_TRUE(sent.ok()) << sent.error().reason;
  EXPECT_EQ(sent.value(), SendOutcome::AlreadyThere);

  const auto all = store.Query(0, unit.timeMs + 1);
  ASSERT_TRUE(all.ok()) << all.error().reason;
  EXPECT_EQ(all.value(), std::vector<UnitRecord>{unit});
  EXPECT_EQ(Count(), "1");
  EXPECT_EQ(AdminConnection(Db().Owner())
                .Value("SELECT written_values->'lora'->>'frequency'"
                       " FROM results"),
            "470.3");
}

TEST_F(PgResultsStoreTest, PassedAddressIsGivenOnceAndALaterOneIsKeptAsAConflict) {
  ASSERT_NO_FATAL_FAILURE(InitSchema());
  PgResultsStore store;
  ASSERT_TRUE(store.Open(Db().Owner()).ok());
  const UnitRecord first = ServerUnit("00000000-0000-4000-8000-000000000001", "00000124");
  const UnitRecord second = ServerUnit("00000000-0000-4000-8000-000000000002", "124");
  UnitRecord failed = ServerUnit("00000000-0000-4000-8000-000000000003", "00000124");
  failed.verdict = Verdict::Fail;
  EXPECT_EQ(store.Send(first, 1).value(), SendOutcome::Stored);
  EXPECT_EQ(store.Send(failed, 2).value(), SendOutcome::Stored);
  EXPECT_EQ(store.Send(second, 1).value(), SendOutcome::AddressConflict);
  EXPECT_EQ(store.Send(second, 1).value(), SendOutcome::AlreadyThere);
  EXPECT_EQ(Count(), "3");
  EXPECT_EQ(Count("address_conflict"), "1");
  EXPECT_EQ(store.HighestPassedAddress(TerminalKind::Th).value(), std::optional<std::int64_t>(124));
  EXPECT_TRUE(store.AddressPassed(TerminalKind::Th, 124).value());
  EXPECT_FALSE(store.AddressPassed(TerminalKind::Th, 125).value());
}

TEST_F(PgResultsStoreTest, ABadServerIsRefusedWithAClearMessageAndNoPasswordShown) {
  ASSERT_NO_FATAL_FAILURE(InitSchema());
  Db().GrantStation();
  const std::string wrongPass = std::string(TARNWICK_PG_DIR) + "/wrong.pgpass";
  {
    std::ofstream out(wrongPass);
    out << "*:*:*:station:not-the-password\n";
  }
  std::filesystem::permissions(
      wrongPass, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  struct Case {
    std::string connection;
    std::string_view message;
    std::string reasonHas;
  };
  const Case cases[] = {
      {Db().Station() + " passfile=" + wrongPass, kServerConnectFailedText,
       "password authentication failed"},
      {"host=127.0.0.1 port=1 dbname=x connect_timeout=2", kServerConnectFailedText,
       "Connection refused"},
      {Db().Station() + " password=s3cret", kServerPasswordGivenText, ""},
      {"postgresql://station:s3cret@127.0.0.1/x", kServerPasswordGivenText, ""},
      {"host='unclosed", kServerConnectFailedText, "invalid"},
  };
  for (const Case& c : cases) {
    PgResultsStore store;
    const ResultsStatus opened = store.Open(c.connection);
    ASSERT_FALSE(opened.ok()) << c.connection;
    EXPECT_EQ(opened.error().message.Text(), c.message) << c.connection;
    EXPECT_NE(opened.error().reason.find(c.reasonHas), std::string::npos)
        << c.connection << ": " << opened.error().reason;
    EXPECT_EQ(opened.error().reason.find("s3cret"), std::string::npos) << opened.error().reason;
    EXPECT_FALSE(store.IsOpen());
  }
  EXPECT_EQ(ShownConnection("host=db password=s3cret user=q"), "user='q' host='db'");
}

TEST_F(PgResultsStoreTest, ANewerOrMissingSchemaIsRefusedAndNeverChanged) {
  PgResultsStore store;
  ResultsStatus opened = store.Open(Db().Owner());
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(opened.error().message.Text(), kServerNotInitialisedText);
  // A station never creates it.
  EXPECT_EQ(AdminConnection(Db().Owner()).Value("SELECT to_regclass('results_schema') IS NULL"),
            "t");

  ASSERT_NO_FATAL_FAILURE(InitSchema());
  // Run again: nothing to do, nothing changed.
  ASSERT_NO_FATAL_FAILURE(InitSchema());
  AdminConnection admin(Db().Owner());
  EXPECT_EQ(admin.Value("SELECT count(*) FROM results_schema"), "1");
  admin.Value("UPDATE results_schema SET version = " + std::to_string(kServerSchemaVersion + 1));
  opened = store.Open(Db().Owner());
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(opened.error().message.Text(), kServerNewerText);
  const ResultsStatus init = InitServerSchema(Db().Owner());
  ASSERT_FALSE(init.ok());
  EXPECT_EQ(init.error().message.Text(), kServerNewerText);
  EXPECT_EQ(admin.Value("SELECT version FROM results_schema"),
            std::to_string(kServerSchemaVersion + 1));
  EXPECT_EQ(admin.Value("SELECT count(*) FROM results_schema"), "1");
}

// Stations reserving at the same moment each get addresses of their own, above every address a
// passed unit has and at or above what the station asks for.
TEST_F(PgResultsStoreTest, ReservedAddressesAreNeverGivenTwiceAcrossStations) {
  ASSERT_NO_FATAL_FAILURE(InitSchema());
  Db().GrantStation();
  {
    PgResultsStore owner;
    ASSERT_TRUE(owner.Open(Db().Owner()).ok());
    ASSERT_EQ(owner.Send(ServerUnit("00000000-0000-4000-8000-000000000001", "00000124"), 1).value(),
              SendOutcome::Stored);
  }
  constexpr int kStations = 4;
  constexpr int kEach = 40;
  std::vector<std::vector<std::int32_t>> given(kStations);
  std::vector<std::string> failures(kStations);
  std::vector<std::thread> stations;
  for (int s = 0; s < kStations; ++s) {
    stations.emplace_back([&, s] {
      PgResultsStore store;
      if (const ResultsStatus opened = store.Open(Db().Station()); !opened.ok()) {
        failures[s] = opened.error().reason;
        return;
      }
      for (int i = 0; i < kEach; ++i) {
        auto reserved = store.ReserveAddress(TerminalKind::Th, "s" + std::to_string(s), 1);
        if (!reserved.ok()) {
          failures[s] = reserved.error().reason;
          return;
        }
        given[s].push_back(reserved.value());
      }
    });
  }
  for (std::thread& t : stations) t.join();
  std::set<std::int32_t> all;
  for (int s = 0; s < kStations; ++s) {
    ASSERT_EQ(failures[s], "") << "station " << s;
    // Each station's in the order asked.
    EXPECT_TRUE(std::is_sorted(given[s].begin(), given[s].end()));
    all.insert(given[s].begin(), given[s].end());
  }
  ASSERT_EQ(all.size(), std::size_t{kStations * kEach});
  EXPECT_EQ(*all.begin(), 125);
  EXPECT_EQ(*all.rbegin(), 124 + kStations * kEach);

  PgResultsStore store;
  ASSERT_TRUE(store.Open(Db().Station()).ok());
  // A station that counted further on its own (the server away) is not sent back below it;
  // another kind counts apart.
  EXPECT_EQ(store.ReserveAddress(TerminalKind::Th, "s0", 1000).value(), 1000);
  EXPECT_EQ(store.ReserveAddress(TerminalKind::Th, "s1", 1).value(), 1001);
  EXPECT_EQ(store.ReserveAddress(TerminalKind::Smoke, "s1", 1).value(), 1);
  // Past the last 32-bit address there is none to give, and the station is told so.
  EXPECT_EQ(store.ReserveAddress(TerminalKind::Th, "s1", INT32_MAX).value(), INT32_MAX);
  const auto beyond = store.ReserveAddress(TerminalKind::Th, "s1", 1);
  ASSERT_FALSE(beyond.ok());
  EXPECT_EQ(beyond.error().message, CoreMessage{kServerReserveFailedText});
}

// A server the first schema was made on is brought up to date by the admin command, its units
// kept; until then a station refuses it.
TEST_F(PgResultsStoreTest, TheAdminCommandBringsTheFirstSchemaUpToDate) {
  ASSERT_NO_FATAL_FAILURE(InitSchema());
  {
    PgResultsStore store;
    ASSERT_TRUE(store.Open(Db().Owner()).ok());
    ASSERT_TRUE(store.Send(ServerUnit("00000000-0000-4000-8000-000000000001", "7"), 1).ok());
  }
  AdminConnection admin(Db().Owner());
  admin.Value("DROP TABLE address_reservations");
  admin.Value("ALTER TABLE results DROP COLUMN port");
  admin.Value("UPDATE results_schema SET version = 1");
  PgResultsStore station;
  EXPECT_FALSE(station.Open(Db().Owner()).ok());

  ASSERT_NO_FATAL_FAILURE(InitSchema());
  EXPECT_EQ(admin.Value("SELECT version FROM results_schema"),
            std::to_string(kServerSchemaVersion));
  ASSERT_TRUE(station.Open(Db().Owner()).ok());
  const auto units = station.Query(0, INT64_MAX);
  ASSERT_TRUE(units.ok()) << units.error().reason;
  ASSERT_EQ(units.value().size(), 1u);
  EXPECT_EQ(units.value()[0].port, "");
  EXPECT_EQ(station.ReserveAddress(TerminalKind::Th, "s", 1).value(), 8);
}

}  // namespace
}  // namespace tarnwick::test

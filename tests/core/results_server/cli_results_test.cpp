// tarnwick-cli's results commands against the test run's own server: the admin command that
// creates the schema, and a range of every station's units read back as they stream.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli/cli_process.h"
#include "core/results/results_test_support.h"
#include "pg_test_support.h"

namespace tarnwick::test {
namespace {

class CliResultsTest : public PgTest {
 protected:
  // A settings file pointing at `connection`, as a station's would.
  std::string Settings(const std::string& connection) {
    const std::string path = folder_.File("tarnwick.ini");
    std::ofstream(path) << "[Results]\nserver=" << connection << "\n";
    return path;
  }
  tarnwick::testing::CliRun Cli(const std::vector<std::string>& args) {
    return tarnwick::testing::RunCli(args, folder_.Path(), folder_.File("stderr.txt"),
                                     std::chrono::minutes(1), [] {
                                       ::setenv("TZ", "UTC", 1);
                                       ::setenv("XDG_DATA_HOME", "/nonexistent", 1);
                                     });
  }
  TempFolder folder_;
};

TEST_F(CliResultsTest, InitServerThenARangeOfOneStationOrAllStreamsBack) {
  auto run = Cli({"--config", Settings(Db().Owner()), "results", "init-server", "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.Last()["schema_version"], kServerSchemaVersion);
  Db().GrantStation();

  PgResultsStore store;
  ASSERT_TRUE(store.Open(Db().Owner()).ok());
  // 2025-12-16 UTC, one unit the day before and one the day after.
  const std::int64_t day = 1'765'843'200'000;
  const std::pair<std::int64_t, const char*> units[] = {
      {day - 1, "s1"}, {day, "s1"}, {day + 5, "s2"}, {day + 9, "s1"}, {day + 86'400'000, "s1"}};
  int n = 0;
  for (const auto& [time, station] : units) {
    UnitRecord unit = SampleUnit(time, std::to_string(++n));
    unit.id = "00000000-0000-4000-8000-00000000000" + std::to_string(n);
    unit.station = station;
    ASSERT_TRUE(store.Send(unit, n).ok());
  }

  const std::string settings = Settings(Db().Station());
  run = Cli({"--config", settings, "results", "--since", "2025-12-16", "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> got;
  for (const auto& o : run.Objects())
    got.push_back(o["station"].get<std::string>() + ":" + o["node_address"].get<std::string>());
  EXPECT_EQ(got, (std::vector<std::string>{"s1:2", "s2:3", "s1:4"}));
  EXPECT_EQ(run.Objects().at(0)["time"], "2025-12-16T08:00:00.000+08:00");

  run = Cli({"--config", settings, "results", "--since", "2025-12-16", "--until", "2025-12-17",
             "--station", "s1", "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.Objects().size(), 3u);

  const std::string workbook = folder_.File("all.xlsx");
  run = Cli({"--config", settings, "results", "--since", "2025-12-15", "--until", "2025-12-17",
             "--xlsx", workbook, "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.Last()["units"], 5);
  EXPECT_TRUE(std::filesystem::is_regular_file(workbook));

  // A bad date is a usage error, before anything is read.
  run = Cli({"--config", settings, "results", "--since", "16.12.2025"});
  EXPECT_EQ(run.exitCode, 2);
}

}  // namespace
}  // namespace tarnwick::test

// tarnwick-cli against the real simulator on a pseudo-terminal, reached by its COM name:
// every kind probed and written with a read-back, bad input refused before anything goes out,
// a unit that stores a value wrongly, both firmware upgrades, and the monitor catching an
// alarm. Waits are for conditions, with generous limits.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cli_process.h"

namespace tarnwick::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char kPort[] = "COM77";

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(std::string(TARNWICK_BINARY_DIR) + "/tarnwick-sim"));
    ASSERT_TRUE(fs::exists(std::string(TARNWICK_BINARY_DIR) + "/tarnwick-cli"));
    char tmpl[] = "/tmp/tarnwick-cli-test-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    // The program's settings file comes from the test's folder, never the user's home.
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    // The COM-number file too.
    ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
  }
  void TearDown() override {
    sim_.reset();
    fs::remove_all(dir_);
  }

  // The simulator as COM77, answering at once, every message traced.
  void StartSim(std::vector<std::string> args) {
    args.insert(args.end(), {"--com", "77", "--answer-after", "0", "--trace"});
    sim_ = std::make_unique<SimProcess>(args, dir_ / "ports", dir_ / "sim.txt");
    const std::string device = sim_->FirstLine();
    ASSERT_EQ(device.rfind("/dev/pts/", 0), 0u) << device;
  }
  CliRun Cli(std::vector<std::string> args) {
    return RunCli(args, dir_ / "ports", dir_ / "cli_err.txt");
  }
  std::string SimLog() const { return ReadTextFile(dir_ / "sim.txt"); }
  // Writes `text` to the file tarnwick-cli reads by default, or to `path` when given.
  fs::path WriteSettings(const std::string& text, fs::path path = {}) const {
    if (path.empty()) path = dir_ / "config" / "tarnwick" / "tarnwick.ini";
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
    return path;
  }
  // Waits until the simulator's log holds `text` `times` times.
  bool SimLogged(const std::string& text, std::size_t times = 1) const {
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < until) {
      if (Count(SimLog(), text) >= times) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  fs::path dir_;
  std::unique_ptr<SimProcess> sim_;
};

class CliKindTest : public CliTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CliKindTest, ProbePrintsTheVersion) {
  StartSim({"--kind", GetParam(), "--version", "VER-7.7"});
  const CliRun run = Cli({"probe", "--port", kPort, "--kind", GetParam(), "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.Last()["version"], "VER-7.7");
  EXPECT_EQ(run.Last()["kind"], GetParam());
}

// Without --kind the line is asked kind by kind; the kinds asked before the right one stay
// unanswered for the limit each, so it is kept short of the default.
TEST_P(CliKindTest, ProbeWithoutAKindFindsIt) {
  StartSim({"--kind", GetParam(), "--version", "VER-7.7"});
  const CliRun run = Cli({"probe", "--port", kPort, "--timeout", "2000", "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.Last()["kind"], GetParam());
  EXPECT_EQ(run.Last()["version"], "VER-7.7");
}

TEST_P(CliKindTest, WriteReadsBackEveryFieldTheSame) {
  StartSim({"--kind", GetParam()});
  const CliRun run = Cli({"write", "--port", kPort, "--kind", GetParam(), "--set",
                          "network_address=3", "--set", "node_address=4321", "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const auto result = run.Last();
  EXPECT_EQ(result["ok"], true);
  EXPECT_TRUE(result["differences"].empty());
  EXPECT_EQ(result["read"]["lora"]["network_address"], "3");
  EXPECT_EQ(result["read"]["lora"]["node_address"], "00004321");

  // A plain read sees the same.
  const CliRun read = Cli({"read", "--port", kPort, "--kind", GetParam(), "--json"});
  ASSERT_EQ(read.exitCode, 0) << read.err;
  EXPECT_EQ(read.Last()["lora"]["network_address"], "3");
}

TEST_P(CliKindTest, AValueTheUnitStoresWronglyExitsOneNamingTheField) {
  // Unit 1 of the simulated line stores the network address one higher than written.
  StartSim({"--kind", GetParam(), "--fail-unit", "1"});
  const CliRun run = Cli({"write", "--port", kPort, "--kind", GetParam(), "--side", "lora", "--set",
                          "network_address=3", "--json"});
  ASSERT_EQ(run.exitCode, 1) << run.out << run.err;
  const auto differences = run.Last()["differences"];
  ASSERT_EQ(differences.size(), 1u) << run.out;
  EXPECT_EQ(differences[0]["key"], "network_address");
  EXPECT_EQ(differences[0]["written"], "3");
  EXPECT_EQ(differences[0]["read"], "4");
}

TEST_F(CliTest, PortsListsTheLinkedTerminalWithoutOpeningIt) {
  StartSim({"--kind", "th"});
  const CliRun run = Cli({"ports", "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  bool found = false;
  for (const auto& port : run.Objects()) {
    if (port["port"] != kPort) continue;
    found = true;
    EXPECT_EQ(port["device"], (dir_ / "ports" / "com77").string());
    EXPECT_EQ(port["target"].get<std::string>().rfind("/dev/pts/", 0), 0u) << port;
  }
  EXPECT_TRUE(found) << run.out;
  // Listing sent nothing to the terminal.
  EXPECT_EQ(SimLog().find("RX "), std::string::npos) << SimLog();
}

// --set changes only the keys it names (--merge says the same); --defaults starts from the
// page's defaults instead.
TEST_F(CliTest, SetKeepsTheTerminalsOtherValuesAndDefaultsIsAskedFor) {
  StartSim({"--kind", "th"});
  ASSERT_EQ(Cli({"write", "--port", kPort, "--set", "node_address=4321", "--set", "power=Level3"})
                .exitCode,
            0);
  for (const char* merge : {"", "--merge"}) {
    SCOPED_TRACE(merge);
    std::vector<std::string> args{"write", "--port", kPort, "--set", "network_address=9", "--json"};
    if (*merge) args.push_back(merge);
    const CliRun merged = Cli(args);
    ASSERT_EQ(merged.exitCode, 0) << merged.out << merged.err;
    EXPECT_EQ(merged.Last()["read"]["lora"]["node_address"], "00004321");
    EXPECT_EQ(merged.Last()["read"]["lora"]["power"], "Level3");
    EXPECT_EQ(merged.Last()["read"]["lora"]["network_address"], "9");
  }
  // With --defaults the page's defaults come back.
  const CliRun plain =
      Cli({"write", "--port", kPort, "--defaults", "--set", "network_address=9", "--json"});
  ASSERT_EQ(plain.exitCode, 0) << plain.out << plain.err;
  EXPECT_EQ(plain.Last()["read"]["lora"]["power"], "Level7");
  EXPECT_EQ(plain.Last()["read"]["lora"]["network_address"], "9");
  const CliRun defaults = Cli({"write", "--port", kPort, "--defaults", "--json"});
  ASSERT_EQ(defaults.exitCode, 0) << defaults.out << defaults.err;
  EXPECT_EQ(defaults.Last()["read"]["lora"]["network_address"], "0");
}

// A write told nothing to write is refused before the port is opened: the terminal keeps its
// settings and the simulator sees no command at all.
TEST_F(CliTest, AWriteWithNoValuesIsRefusedAndSendsNothing) {
  StartSim({"--kind", "th"});
  const fs::path profile = dir_ / "th.json";
  std::ofstream(profile) << R"({"kind": "th", "format_version": 1, "lora": {}})";
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--merge"},
      {"--side", "lora"},
      {"--defaults", "--merge"},
      {"--defaults", "--profile", profile.string()},
  };
  for (const auto& extra : cases) {
    std::vector<std::string> args{"write", "--port", kPort, "--kind", "th", "--json"};
    args.insert(args.end(), extra.begin(), extra.end());
    const CliRun run = Cli(args);
    EXPECT_EQ(run.exitCode, 2) << (extra.empty() ? "" : extra.back()) << "\n" << run.out;
    EXPECT_FALSE(run.err.empty());
  }
  const CliRun bare = Cli({"write", "--port", kPort, "--json"});
  EXPECT_EQ(bare.exitCode, 2);
  EXPECT_EQ(bare.Last()["ok"], false);
  EXPECT_NE(bare.Last()["error"].get<std::string>().find("--set"), std::string::npos) << bare.out;
  // Nothing reached the terminal: the simulator traced no command.
  EXPECT_EQ(SimLog().find("RX "), std::string::npos) << SimLog();
}

TEST_F(CliTest, AReadSavedAsProfileWritesBackUnchanged) {
  StartSim({"--kind", "vibration"});
  ASSERT_EQ(Cli({"write", "--port", kPort, "--kind", "vibration", "--set", "alarm_on=false",
                 "--set", "x_alarm=12.5"})
                .exitCode,
            0);
  const fs::path saved = dir_ / "saved.json";
  const CliRun read =
      Cli({"read", "--port", kPort, "--kind", "vibration", "--save", saved.string(), "--json"});
  ASSERT_EQ(read.exitCode, 0) << read.out << read.err;
  // Values as a settings file holds them: the on/off setting is a JSON boolean.
  EXPECT_EQ(read.Last()["lora"]["alarm_on"], false);
  const CliRun write =
      Cli({"write", "--port", kPort, "--kind", "vibration", "--profile", saved.string(), "--json"});
  ASSERT_EQ(write.exitCode, 0) << write.out << write.err;
  EXPECT_EQ(write.Last()["read"]["lora"]["x_alarm"], "12.50");
  // A vibration profile is refused for another kind before anything is sent.
  EXPECT_EQ(Cli({"write", "--port", kPort, "--kind", "th", "--profile", saved.string()}).exitCode,
            2);
}

// A profile saved before a setting existed: the setting takes the page's default, which is
// what the terminal then holds, and the run says so on standard error and in its result.
TEST_F(CliTest, AProfileLackingASettingWritesThePagesDefaultAndSaysSo) {
  StartSim({"--kind", "th"});
  const fs::path older = dir_ / "older.json";
  std::ofstream(older) << R"({"kind": "th", "format_version": 1, "frequency": "470.5",
    "breathing_time": "16ms", "node_address": "12345", "network_address": "7",
    "power": "Level5", "collection_time": "30", "temperature_alarm": "-10"})";
  const CliRun run =
      Cli({"write", "--port", kPort, "--kind", "th", "--profile", older.string(), "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::string warning = "配置文件缺少 humidity_alarm，已取页面默认值：90";
  EXPECT_EQ(run.Last()["warnings"], nlohmann::json::array({warning}));
  EXPECT_NE(run.err.find(warning), std::string::npos) << run.err;
  EXPECT_EQ(run.Last()["read"]["lora"]["humidity_alarm"], "90");
  EXPECT_EQ(run.Last()["read"]["lora"]["network_address"], "7");
}

INSTANTIATE_TEST_SUITE_P(Kinds, CliKindTest,
                         ::testing::Values("th", "smoke", "angle", "level", "vibration"));

// Refused before the port is opened: the simulator sees only the probe sent afterwards.
TEST_F(CliTest, BadInputIsRefusedWithNothingOnTheLine) {
  StartSim({"--kind", "th"});
  const fs::path otherKind = dir_ / "smoke.json";
  std::ofstream(otherKind) << R"({"kind": "smoke", "format_version": 1, "lora": {}})";
  struct Case {
    std::vector<std::string> args;
    std::string key;  // named in the JSON error; empty: not checked
  };
  const Case cases[] = {
      {{"--set", "power=Level9"}, "power"},
      {{"--set", "network_address=256"}, "network_address"},
      // Typed, so held to the range the refusal states (a read-back may show -0000001).
      {{"--set", "node_address=-1"}, ""},
      {{"--set", "frequency=abc"}, "frequency"},
      {{"--set", "no_such_key=1"}, ""},
      {{"--set", "network_address"}, ""},
      {{"--profile", otherKind.string()}, ""},
      {{"--profile", (dir_ / "missing.json").string()}, ""},
      {{"--side", "nb", "--set", "network_address=1"}, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"write", "--port", kPort, "--kind", "th", "--json"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliRun run = Cli(args);
    EXPECT_EQ(run.exitCode, 2) << c.args.back() << "\n" << run.out;
    EXPECT_EQ(run.Last()["ok"], false) << c.args.back();
    EXPECT_FALSE(run.err.empty());
    if (!c.key.empty()) {
      EXPECT_EQ(run.Last()["key"], c.key);
    }
  }
  ASSERT_EQ(Cli({"probe", "--port", kPort}).exitCode, 0);
  ASSERT_TRUE(SimLogged("RX "));
  EXPECT_EQ(Count(SimLog(), "RX "), 1u) << SimLog();
}

TEST_F(CliTest, UsagePortAndSilenceHaveTheirOwnExitCodes) {
  StartSim({"--kind", "th", "--drop-reply", "1"});
  // No --port, an unknown option, a kind without that button: usage.
  EXPECT_EQ(Cli({"probe", "--kind", "th"}).exitCode, 2);
  EXPECT_EQ(Cli({"probe", "--port", kPort, "--colour"}).exitCode, 2);
  EXPECT_EQ(Cli({"signal", "--port", kPort, "--kind", "th"}).exitCode, 2);
  EXPECT_EQ(Cli({"--help"}).exitCode, 0);
  EXPECT_EQ(Cli({"write", "--help"}).exitCode, 0);
  // A COM name with nothing behind it: a port problem, with the reason.
  const CliRun missing = Cli({"probe", "--port", "COM250", "--json"});
  EXPECT_EQ(missing.exitCode, 3);
  EXPECT_NE(missing.Last()["error"].get<std::string>().find("COM250"), std::string::npos);
  // The first reply is dropped: no answer (and no other kind answers the asks that follow).
  const CliRun silent =
      Cli({"probe", "--port", kPort, "--kind", "th", "--timeout", "1000", "--json"});
  EXPECT_EQ(silent.exitCode, 4) << silent.out;
  EXPECT_EQ(Cli({"version", "--port", kPort}).exitCode, 0);
}

// A th terminal asked as a smoke terminal: the answer that does not come is still exit 4, and
// the message says what is on the port.
TEST_F(CliTest, ANoAnswerSaysWhichKindIsOnTheLine) {
  StartSim({"--kind", "th"});
  const CliRun read =
      Cli({"read", "--port", kPort, "--kind", "smoke", "--timeout", "2000", "--json"});
  EXPECT_EQ(read.exitCode, 4) << read.out << read.err;
  EXPECT_EQ(read.Last()["found_kind"], "th") << read.out;
  EXPECT_NE(read.err.find("COM77 上是温湿度终端"), std::string::npos) << read.err;

  const CliRun write = Cli({"write", "--port", kPort, "--kind", "angle", "--set",
                            "network_address=3", "--timeout", "2000", "--json"});
  EXPECT_EQ(write.exitCode, 4) << write.out << write.err;
  EXPECT_EQ(write.Last()["found_kind"], "th") << write.out;
}

TEST_F(CliTest, ButtonsPrintTheTerminalsReply) {
  StartSim({"--kind", "smoke", "--nb-version", "NB-9.9", "--signal", "23"});
  const CliRun version =
      Cli({"version", "--port", kPort, "--kind", "smoke", "--side", "nb", "--json"});
  ASSERT_EQ(version.exitCode, 0) << version.err;
  EXPECT_EQ(version.Last()["version"], "NB-9.9");
  const CliRun signal = Cli({"signal", "--port", kPort, "--kind", "smoke", "--json"});
  ASSERT_EQ(signal.exitCode, 0) << signal.err;
  EXPECT_EQ(signal.Last()["texts"][0], "23");
  EXPECT_EQ(Cli({"reboot", "--port", kPort, "--kind", "smoke", "--side", "nb"}).exitCode, 0);
}

class CliUpgradeTest : public CliTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CliUpgradeTest, AnImageArrivesIdentical) {
  std::vector<char> image(5 * 512 + 77);
  std::mt19937 rng(7);
  for (char& b : image) b = static_cast<char>(rng());
  const fs::path in = dir_ / "image.bin";
  std::ofstream(in, std::ios::binary)
      .write(image.data(), static_cast<std::streamsize>(image.size()));
  const fs::path out = dir_ / "received.bin";
  StartSim({"--kind", GetParam(), "--image-out", out.string()});
  const CliRun run = Cli({"upgrade", "--port", kPort, "--kind", GetParam(), in.string()});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  // Not a terminal: progress as plain lines.
  EXPECT_NE(run.out.find("100%"), std::string::npos) << run.out;
  ASSERT_TRUE(SimLogged("image"));
  const std::string received = ReadTextFile(out);
  EXPECT_EQ(received, std::string(image.begin(), image.end()));
}

INSTANTIATE_TEST_SUITE_P(Protocols, CliUpgradeTest, ::testing::Values("smoke", "level"));

TEST_F(CliTest, AnUnreadableImageIsRefusedBeforeTheTerminalIsAsked) {
  StartSim({"--kind", "smoke"});
  const CliRun run =
      Cli({"upgrade", "--port", kPort, "--kind", "smoke", (dir_ / "no.bin").string()});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(Cli({"upgrade", "--port", kPort, "--kind", "th", (dir_ / "no.bin").string()}).exitCode,
            2);
  ASSERT_EQ(Cli({"probe", "--port", kPort, "--kind", "smoke"}).exitCode, 0);
  ASSERT_TRUE(SimLogged("RX "));
  EXPECT_EQ(Count(SimLog(), "RX "), 1u) << SimLog();
}

TEST_F(CliTest, MonitorCatchesAnAlarmAndAcknowledgesIt) {
  StartSim({"--kind", "th", "--report-every", "1", "--alarm-every", "2"});
  const fs::path workbook = dir_ / "reports.xlsx";
  const CliRun run = Cli({"monitor", "--port", kPort, "--until-alarm", "--for", "60", "--xlsx",
                          workbook.string(), "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  bool alarm = false, ack = false;
  for (const auto& object : run.Objects()) {
    alarm = alarm || object["event"] == "alarm";
    ack = ack || (object["event"] == "ack" && object["ok"] == true);
  }
  EXPECT_TRUE(alarm) << run.out;
  EXPECT_TRUE(ack) << run.out;
  EXPECT_GE(run.Last()["alarms"].get<int>(), 1);
  EXPECT_TRUE(SimLogged("alarm acknowledgement received: "));
  EXPECT_GT(fs::file_size(workbook), 0u);
}

// The terminal acts only on its own guards, and answers nothing to others.
TEST_F(CliTest, GuardsComeFromTheSettingsFileUnlessTheCommandLineNamesOthers) {
  StartSim({"--kind", "vibration", "--upgrade-guard", "BEEF", "--test-guard", "WXYZ"});
  const std::vector<std::string> power{"test",   "power",     "--port",    kPort,
                                       "--kind", "vibration", "--timeout", "1000"};
  const std::vector<std::string> sensitivity{"test",   "sensitivity", "--port",    kPort,
                                             "--kind", "vibration",   "--timeout", "1000"};
  // The built-in guards open nothing.
  EXPECT_EQ(Cli(power).exitCode, 4);
  WriteSettings("[guards]\nupgrade=be ef\ntest=WXYZ\n");
  const CliRun powered = Cli(power);
  EXPECT_EQ(powered.exitCode, 0) << powered.err;
  EXPECT_EQ(Cli(sensitivity).exitCode, 0);
  EXPECT_TRUE(SimLogged("transmit-power test"));
  EXPECT_TRUE(SimLogged("sensitivity test"));
  // A guard on the command line goes over the file's.
  auto other = power;
  other.insert(other.end(), {"--test-guard", "ABCD"});
  EXPECT_EQ(Cli(other).exitCode, 4);
}

TEST_F(CliTest, EnterUpgradeSendsTheGuardOfTheFileConfigNames) {
  StartSim({"--kind", "th", "--upgrade-guard", "1234"});
  // The default file holds the wrong guard; the named file the right one.
  WriteSettings("[guards]\nupgrade=4321\n");
  const fs::path named = WriteSettings("[guards]\nupgrade=0x1234\n", dir_ / "rig.ini");
  const std::vector<std::string> enter{"enter-upgrade", "--port", kPort, "--timeout", "1000"};
  EXPECT_EQ(Cli(enter).exitCode, 4);
  auto withConfig = enter;
  withConfig.insert(withConfig.end(), {"--config", named.string()});
  const CliRun run = Cli(withConfig);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(SimLogged("enter upgrade"));
  // Before the subcommand as well.
  std::vector<std::string> before{"--config", named.string()};
  before.insert(before.end(), enter.begin(), enter.end());
  EXPECT_EQ(Cli(before).exitCode, 0);
}

TEST_F(CliTest, AMissingConfigFileStopsTheRunAndABadValueIsNamed) {
  StartSim({"--kind", "th"});
  const fs::path missing = dir_ / "missing.ini";
  const CliRun run = Cli({"probe", "--port", kPort, "--config", missing.string(), "--json"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find(missing.string()), std::string::npos) << run.err;
  EXPECT_EQ(run.Last()["ok"], false);
  EXPECT_EQ(Cli({"probe", "--port", kPort, "--config", dir_.string()}).exitCode, 2);
  // A value the reader refuses is named on standard error; the command runs on the default.
  WriteSettings("[Link]\nreply_timeout_ms=soon\n");
  const CliRun warned = Cli({"probe", "--port", kPort});
  EXPECT_EQ(warned.exitCode, 0) << warned.err;
  EXPECT_NE(warned.err.find("设置Link/reply_timeout_ms的值\"soon\"无效,使用默认值3000"),
            std::string::npos)
      << warned.err;
  // Only the probe after the refused runs reached the terminal.
  ASSERT_TRUE(SimLogged("RX "));
  EXPECT_EQ(Count(SimLog(), "RX "), 1u) << SimLog();
}

// A terminal whose final upgrade reply does not carry the "verified" byte: refused, unless the
// settings file says not to check it.
TEST_F(CliTest, UpgradeHonoursCheckFinalResult) {
  std::vector<char> image(3 * 512 + 5);
  std::mt19937 rng(11);
  for (char& b : image) b = static_cast<char>(rng());
  const fs::path in = dir_ / "image.bin";
  std::ofstream(in, std::ios::binary)
      .write(image.data(), static_cast<std::streamsize>(image.size()));
  const fs::path out = dir_ / "received.bin";
  StartSim({"--kind", "smoke", "--final-result", "00", "--image-out", out.string()});
  const std::vector<std::string> upgrade{"upgrade", "--port", kPort,
                                         "--kind",  "smoke",  in.string()};
  const CliRun checked = Cli(upgrade);
  EXPECT_EQ(checked.exitCode, 1) << checked.out << checked.err;
  ASSERT_TRUE(SimLogged("image written to"));
  fs::remove(out);
  WriteSettings("[Upgrade]\ncheck_final_result=false\n");
  const CliRun unchecked = Cli(upgrade);
  ASSERT_EQ(unchecked.exitCode, 0) << unchecked.out << unchecked.err;
  ASSERT_TRUE(SimLogged("image written to", 2));
  EXPECT_EQ(ReadTextFile(out), std::string(image.begin(), image.end()));
}

// A FIFO where a file is read: refused at once, the FIFO left as it is. A regression would
// block for ever; the run is killed at the limit and fails.
TEST_F(CliTest, AFifoInPlaceOfAFileIsRefusedAtOnce) {
  const fs::path profile = dir_ / "p.json";
  const fs::path settings = dir_ / "tarnwick.ini";
  const fs::path numbers = dir_ / "data" / "tarnwick" / "com-numbers";
  fs::create_directories(numbers.parent_path());
  for (const fs::path& fifo : {profile, settings, numbers}) {
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << fifo;
  }
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string says;  // on standard output or error
  };
  const Case cases[] = {
      {{"write", "--port", kPort, "--kind", "th", "--profile", profile.string()},
       2,
       "无法读取配置文件 " + profile.string() + "：这不是普通文件，而是命名管道(FIFO)"},
      // Named on the command line: a usage fault, before any port is opened.
      {{"probe", "--port", "COM250", "--config", settings.string()}, 2, "不是普通文件"},
      {{"ports"}, 0, "串口编号文件无法读取"},
  };
  for (const Case& c : cases) {
    const CliRun run = RunCli(c.args, dir_ / "ports", dir_ / "cli_err.txt", 30s);
    ASSERT_FALSE(run.hung) << c.args.front() << " waited on a FIFO";
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args.front() << "\n" << run.err;
    EXPECT_NE((run.out + run.err).find(c.says), std::string::npos) << run.out << run.err;
  }
  for (const fs::path& fifo : {profile, settings, numbers}) EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(CliTest, AWorkbookIsNeverWrittenOverAFifoNorThroughALinkToOne) {
  StartSim({"--kind", "th", "--report-every", "1"});
  const fs::path fifo = dir_ / "x";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path link = dir_ / "link.xlsx";
  fs::create_symlink(fifo, link);
  for (const fs::path& target : {fifo, link}) {
    const CliRun run = RunCli({"monitor", "--port", kPort, "--for", "0.3", "--xlsx", target},
                              dir_ / "ports", dir_ / "cli_err.txt", 60s);
    ASSERT_FALSE(run.hung);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("导出Excel失败"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
  }
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::read_symlink(link), fifo);
  // No temporary was left beside either.
  for (const auto& entry : fs::directory_iterator(dir_)) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  }
}

// Refused before anything runs: a deadline the loop can never reach, or none at all.
TEST_F(CliTest, AListeningTimeOutsideASaneRangeIsRefused) {
  for (const char* seconds :
       {"1e300", "nan", "inf", "-inf", "-1", "0", "99999999999999999999", "31536001", "5s", ""}) {
    const CliRun run = RunCli({"monitor", "--port", kPort, "--for", seconds}, dir_ / "ports",
                              dir_ / "cli_err.txt", 30s);
    ASSERT_FALSE(run.hung) << seconds;
    EXPECT_EQ(run.exitCode, 2) << seconds << "\n" << run.err;
    EXPECT_NE(run.err.find("--for"), std::string::npos) << run.err;
  }
}

// Under a file-size limit the write fails like a full disk: a message, the old workbook as it
// was, and no temporary file beside it.
TEST_F(CliTest, AnExportAboveTheFileSizeLimitFailsAndLeavesNothingBehind) {
  StartSim({"--kind", "th", "--report-every", "1"});
  const fs::path out = dir_ / "out";
  fs::create_directories(out);
  const fs::path workbook = out / "reports.xlsx";
  std::ofstream(workbook) << "the old workbook";
  // Far below the smallest workbook; standard error stays well within it.
  const auto limitFileSize = [] {
    const rlimit limit{2048, 2048};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(120);
  };
  const CliRun run =
      RunCli({"monitor", "--port", kPort, "--for", "0.3", "--xlsx", workbook.string()},
             dir_ / "ports", dir_ / "cli_err.txt", 60s, limitFileSize);
  ASSERT_FALSE(run.hung);
  EXPECT_EQ(run.signal, 0) << "killed by signal " << run.signal;
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("导出Excel失败"), std::string::npos) << run.err;
  EXPECT_EQ(ReadTextFile(workbook), "the old workbook");
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(out)) left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"reports.xlsx"});
}

// Ctrl-C or a termination request while the monitor listens: it stops cleanly and promptly,
// still printing its summary.
TEST_F(CliTest, AStopSignalEndsALongMonitorCleanly) {
  StartSim({"--kind", "th", "--report-every", "1"});
  for (const int stop : {SIGTERM, SIGINT}) {
    CliChild child({"monitor", "--port", kPort, "--for", "600", "--json"}, dir_ / "ports",
                   dir_ / "cli_err.txt");
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.WaitForOutput("\"event\":\"report\"", 60s)) << child.Out();
    child.Signal(stop);
    const CliRun run = child.Finish(60s);
    ASSERT_FALSE(run.hung) << "deaf to signal " << stop;
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.Last()["event"], "summary") << run.out;
    EXPECT_GE(run.Last()["reports"].get<int>(), 1);
  }
}

}  // namespace
}  // namespace tarnwick::testing

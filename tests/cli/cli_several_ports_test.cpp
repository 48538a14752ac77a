// tarnwick-cli working several ports at once (`--port COM81,COM82,...`), each port a real
// simulator on its own pseudo-terminal: one result a port naming it, one port's failure leaving
// the others alone, the worst status as the exit status, a gang upgrade with one terminal
// dropping a reply, and one Ctrl-C stopping every port. Waits are for conditions, with
// generous limits.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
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

// Nothing is behind this COM name.
constexpr char kAbsent[] = "COM250";

std::string Joined(const std::vector<std::string>& ports) {
  std::string list;
  for (const std::string& port : ports) list += (list.empty() ? "" : ",") + port;
  return list;
}

// The objects of a run by the port they name; a port named twice fails the test.
std::map<std::string, nlohmann::json> ByPort(const CliRun& run) {
  std::map<std::string, nlohmann::json> objects;
  for (const auto& object : run.Objects()) {
    const std::string port = object.value("port", "");
    EXPECT_FALSE(objects.contains(port)) << "two results for " << port << ": " << run.out;
    objects[port] = object;
  }
  return objects;
}

class CliPortsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(std::string(TARNWICK_BINARY_DIR) + "/tarnwick-sim"));
    ASSERT_TRUE(fs::exists(std::string(TARNWICK_BINARY_DIR) + "/tarnwick-cli"));
    char tmpl[] = "/tmp/tarnwick-cli-ports-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
  }
  void TearDown() override {
    sims_.clear();
    fs::remove_all(dir_);
  }

  // A simulator as COM`number`, answering after `answerMs`; returns its COM name.
  std::string StartSim(int number, std::vector<std::string> args, int answerMs = 0) {
    args.insert(args.end(), {"--com", std::to_string(number), "--answer-after",
                             std::to_string(answerMs), "--trace"});
    const std::string name = "COM" + std::to_string(number);
    sims_.push_back(std::make_unique<SimProcess>(args, dir_ / "ports", SimLogPath(name)));
    const std::string device = sims_.back()->FirstLine();
    EXPECT_EQ(device.rfind("/dev/pts/", 0), 0u) << device;
    return name;
  }
  fs::path SimLogPath(const std::string& port) const { return dir_ / (port + ".txt"); }
  CliRun Cli(const std::vector<std::string>& args) {
    return RunCli(args, dir_ / "ports", dir_ / "cli_err.txt");
  }
  // Waits until the file at `path` holds `text`.
  static bool FileHolds(const fs::path& path, const std::string& text) {
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < until) {
      if (ReadTextFile(path).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }
  fs::path WriteImage(std::size_t size) const {
    std::vector<char> image(size);
    std::mt19937 rng(11);
    for (char& b : image) b = static_cast<char>(rng());
    const fs::path path = dir_ / "image.bin";
    std::ofstream(path, std::ios::binary)
        .write(image.data(), static_cast<std::streamsize>(image.size()));
    return path;
  }

  fs::path dir_;
  std::vector<std::unique_ptr<SimProcess>> sims_;
};

TEST_F(CliPortsTest, AWriteToFourPortsWithOneAbsentWritesTheOtherThreeAndNamesTheAbsentOne) {
  std::vector<std::string> ports;
  for (int n : {81, 82, 83}) ports.push_back(StartSim(n, {"--kind", "th"}));
  ports.insert(ports.begin() + 2, kAbsent);
  const CliRun run = Cli(
      {"write", "--port", Joined(ports), "--kind", "th", "--set", "node_address=4321", "--json"});
  ASSERT_FALSE(run.hung);
  EXPECT_EQ(run.exitCode, 3) << run.out << run.err;
  const auto results = ByPort(run);
  ASSERT_EQ(results.size(), 4u) << run.out;
  for (const char* port : {"COM81", "COM82", "COM83"}) {
    ASSERT_TRUE(results.contains(port)) << run.out;
    EXPECT_EQ(results.at(port)["ok"], true) << port;
    EXPECT_EQ(results.at(port)["read"]["lora"]["node_address"], "00004321") << port;
    // Each terminal got its own write.
    EXPECT_TRUE(FileHolds(SimLogPath(port), "RX ")) << port;
  }
  ASSERT_TRUE(results.contains(kAbsent)) << run.out;
  const auto& absent = results.at(kAbsent);
  EXPECT_EQ(absent["ok"], false);
  EXPECT_EQ(absent["exit"], 3);
  EXPECT_NE(absent["error"].get<std::string>().find(kAbsent), std::string::npos);
  // Standard error says which port failed.
  EXPECT_NE(run.err.find(std::string(kAbsent) + ": "), std::string::npos) << run.err;
}

// The exit status of several ports is the worst of theirs, ranked command > port > silent
// terminal > unit that answered no, not by number.
struct WorstCase {
  const char* name;
  std::vector<std::vector<std::string>> sims;  // simulator arguments, one port each
  bool withAbsent;
  int exitCode;
};

class CliWorstTest : public CliPortsTest, public ::testing::WithParamInterface<WorstCase> {};

TEST_P(CliWorstTest, TheExitStatusIsTheWorstOfThePorts) {
  std::vector<std::string> ports;
  int number = 81;
  for (auto args : GetParam().sims) {
    args.insert(args.begin(), {"--kind", "th"});
    ports.push_back(StartSim(number++, args));
  }
  if (GetParam().withAbsent) ports.push_back(kAbsent);
  const CliRun run = Cli({"write", "--port", Joined(ports), "--kind", "th", "--side", "lora",
                          "--set", "network_address=3", "--timeout", "1500", "--json"});
  ASSERT_FALSE(run.hung);
  EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.out << run.err;
  // Every port reports, whatever the others did.
  EXPECT_EQ(ByPort(run).size(), ports.size()) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliWorstTest,
    ::testing::Values(
        WorstCase{"AllWritten", {{}, {}, {}}, false, 0},
        // Unit 1 stores the network address wrongly.
        WorstCase{"OneDiffers", {{}, {"--fail-unit", "1"}, {}}, false, 1},
        // The first reply never comes.
        WorstCase{"SilentOverDiffers", {{"--fail-unit", "1"}, {"--drop-reply", "1"}}, false, 4},
        WorstCase{"PortOverSilent", {{"--drop-reply", "1"}, {}}, true, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliPortsTest, AListNamingAPortTwiceOrNoneIsRefusedBeforeAnythingIsSent) {
  const std::string port = StartSim(81, {"--kind", "th"});
  const std::string device = fs::read_symlink(dir_ / "ports" / "com81").string();
  for (const std::string& list : {port + ",com81", port + "," + device, port + ",", "," + port}) {
    const CliRun run = Cli({"probe", "--port", list, "--kind", "th", "--json"});
    EXPECT_EQ(run.exitCode, 2) << list << run.err;
    EXPECT_EQ(run.Objects().size(), 1u) << list << run.out;
  }
  ASSERT_EQ(Cli({"probe", "--port", port, "--kind", "th"}).exitCode, 0);
  ASSERT_TRUE(FileHolds(SimLogPath(port), "RX "));
  const std::string log = ReadTextFile(SimLogPath(port));
  EXPECT_EQ(log.find("RX "), log.rfind("RX ")) << "only the last probe reached it: " << log;
}

// Without --json every line of a port's result starts with the port, also the lines of a
// result that spans several.
TEST_F(CliPortsTest, TextLinesNameTheirPort) {
  const std::vector<std::string> ports{StartSim(81, {"--kind", "smoke"}),
                                       StartSim(82, {"--kind", "smoke"})};
  const CliRun run = Cli({"read", "--port", Joined(ports), "--kind", "smoke"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::map<std::string, int> lines;
  std::size_t start = 0;
  while (start < run.out.size()) {
    const std::size_t end = run.out.find('\n', start);
    const std::string line = run.out.substr(start, end - start);
    const std::string tag = line.substr(0, line.find(": "));
    EXPECT_TRUE(tag == ports[0] || tag == ports[1]) << line;
    ++lines[tag];
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // Both sides of each terminal, a heading and its settings each.
  EXPECT_EQ(lines[ports[0]], lines[ports[1]]) << run.out;
  EXPECT_GT(lines[ports[0]], 4) << run.out;
  EXPECT_NE(run.out.find(ports[1] + ": nb:"), std::string::npos) << run.out;
}

// A read saved from several terminals gives one file each, named for its port.
TEST_F(CliPortsTest, ReadsSavedFromSeveralPortsGoToAFileEach) {
  const std::vector<std::string> ports{StartSim(81, {"--kind", "th", "--address", "11"}),
                                       StartSim(82, {"--kind", "th", "--address", "22"})};
  const fs::path save = dir_ / "unit.json";
  const CliRun run =
      Cli({"read", "--port", Joined(ports), "--kind", "th", "--save", save.string(), "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(fs::exists(save));
  for (const auto& [port, object] : ByPort(run)) {
    const fs::path own = dir_ / ("unit-" + port + ".json");
    EXPECT_EQ(object["saved"], own.string());
    EXPECT_TRUE(fs::exists(own)) << own;
  }
  EXPECT_NE(ReadTextFile(dir_ / "unit-COM81.json"), ReadTextFile(dir_ / "unit-COM82.json"));
}

struct GangCase {
  const char* kind;
  const char* lostBlock;  // the block whose reply the fourth reply is
};

class CliGangUpgradeTest : public CliPortsTest, public ::testing::WithParamInterface<GangCase> {};

// Four terminals take one image at once; the third drops its fourth reply (on the serial route
// the first is the answer to "NB FOTA"), so its transfer ends there and the other three finish.
TEST_P(CliGangUpgradeTest, ThreeImagesArriveIdenticalAndTheFailureNamesItsPortAndBlock) {
  const std::string kind = GetParam().kind;
  const fs::path image = WriteImage(6 * 512 + 99);
  std::vector<std::string> ports;
  for (int n : {81, 82, 83, 84}) {
    std::vector<std::string> args{"--kind", kind, "--image-out",
                                  (dir_ / ("out" + std::to_string(n) + ".bin")).string()};
    if (n == 83) args.insert(args.end(), {"--drop-reply", "4"});
    ports.push_back(StartSim(n, args));
  }
  const CliRun run = Cli({"upgrade", "--port", Joined(ports), "--kind", kind, "--reply-timeout",
                          "2000", image.string(), "--json"});
  ASSERT_FALSE(run.hung);
  EXPECT_EQ(run.exitCode, 4) << run.out << run.err;
  const auto results = ByPort(run);
  ASSERT_EQ(results.size(), 4u) << run.out;
  const std::string sent = ReadTextFile(image);
  for (int n : {81, 82, 84}) {
    const std::string port = "COM" + std::to_string(n);
    EXPECT_EQ(results.at(port)["ok"], true) << port << run.out;
    ASSERT_TRUE(FileHolds(SimLogPath(port), "image written")) << port;
    EXPECT_EQ(ReadTextFile(dir_ / ("out" + std::to_string(n) + ".bin")), sent) << port;
  }
  const auto& failed = results.at("COM83");
  EXPECT_EQ(failed["ok"], false);
  const std::string why = failed["error"];
  EXPECT_EQ(why.rfind(GetParam().lostBlock, 0), 0u) << why;
  EXPECT_EQ(failed["exit"], 4);
  // Every line of the reason on standard error names the port.
  EXPECT_NE(run.err.find("COM83: " + why.substr(0, why.find('\n'))), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(dir_ / "out83.bin"));
}

INSTANTIATE_TEST_SUITE_P(Protocols, CliGangUpgradeTest,
                         ::testing::Values(GangCase{"smoke", "第3块"}, GangCase{"level", "第4块"}),
                         [](const auto& info) { return std::string(info.param.kind); });

// A terminal's line that goes away midway (its simulator hangs up) ends that port's transfer
// with a port problem; the others, slower than it, still finish their images.
TEST_F(CliPortsTest, ALineLostMidwayStopsOnlyItsOwnTransfer) {
  const fs::path image = WriteImage(12 * 512);
  std::vector<std::string> ports;
  for (int n : {81, 82, 83}) {
    std::vector<std::string> args{"--kind", "smoke", "--image-out",
                                  (dir_ / ("out" + std::to_string(n) + ".bin")).string()};
    if (n == 82) args.insert(args.end(), {"--hangup-after", "1"});
    ports.push_back(StartSim(n, args, 300));
  }
  const CliRun run =
      Cli({"upgrade", "--port", Joined(ports), "--kind", "smoke", image.string(), "--json"});
  ASSERT_FALSE(run.hung);
  EXPECT_EQ(run.exitCode, 3) << run.out << run.err;
  const auto results = ByPort(run);
  ASSERT_EQ(results.size(), 3u) << run.out;
  EXPECT_EQ(results.at("COM82")["ok"], false);
  EXPECT_EQ(results.at("COM82")["exit"], 3);
  EXPECT_NE(results.at("COM82")["error"].get<std::string>().find("串口已断开"), std::string::npos);
  for (int n : {81, 83}) {
    const std::string port = "COM" + std::to_string(n);
    EXPECT_EQ(results.at(port)["ok"], true) << port << run.out;
    ASSERT_TRUE(FileHolds(SimLogPath(port), "image written")) << port;
    EXPECT_EQ(ReadTextFile(dir_ / ("out" + std::to_string(n) + ".bin")), ReadTextFile(image));
  }
}

// One Ctrl-C (or termination request) while three slow terminals take an image: every port
// stops cleanly and says so, and the program ends by itself.
TEST_F(CliPortsTest, OneStopEndsEveryPortsWorkCleanly) {
  const fs::path image = WriteImage(40 * 512);
  for (const int stop : {SIGINT, SIGTERM}) {
    sims_.clear();
    std::vector<std::string> ports;
    for (int n : {81, 82, 83}) ports.push_back(StartSim(n, {"--kind", "smoke"}, 300));
    CliChild child({"upgrade", "--port", Joined(ports), "--kind", "smoke", image.string()},
                   dir_ / "ports", dir_ / "cli_err.txt");
    ASSERT_TRUE(child.Started());
    for (const std::string& port : ports) {
      ASSERT_TRUE(child.WaitForOutput(port + ": 进度", 60s)) << child.Out();
    }
    child.Signal(stop);
    const CliRun run = child.Finish(60s);
    ASSERT_FALSE(run.hung) << "deaf to signal " << stop;
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, 4) << run.out << run.err;
    for (const std::string& port : ports) {
      EXPECT_NE(run.err.find(port + ": "), std::string::npos) << port << run.err;
      EXPECT_NE(ReadTextFile(SimLogPath(port)).find("RX "), std::string::npos);
    }
    // Stopped midway: no terminal got the whole image.
    EXPECT_EQ(run.out.find("100%"), std::string::npos) << run.out;
  }
}

}  // namespace
}  // namespace tarnwick::testing

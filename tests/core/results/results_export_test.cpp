/*
 * Exports stored units to a workbook and reads it back with a Python script, so the checks see
 * what an independent reader finds in the file. The fixture supplies a temporary folder, an open
 * store and an interpreter with openpyxl; a test records units, exports a time range and compares
 * rows of typed cells. One test builds the sheet's headings in memory without a file. The last
 * compares an export streamed from the store with one of the whole range, and breaks a stream half
 * way to see that the target survives.
 */
#include "results/results_export.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "core/results/results_test_support.h"
#include "results/sqlite_results_store.h"

namespace tarnwick {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Runs a shell command and collects what it prints on standard output. The status is pclose's raw
// wait status, not the exit code: 0 means a clean exit with code 0, and -1 is also given when the
// pipe cannot be opened.
std::string RunCommand(const std::string& command, int* status) {
  std::string out;
  // The deleter closes the pipe if appending throws. On the normal path release() hands the pipe
  // to an explicit pclose, because the status is needed and a second close must not follow.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) {
    *status = -1;
    return out;
  }
  std::array<char, 4096> chunk;
  std::size_t n;
  while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe.get())) > 0)
    out.append(chunk.data(), n);
  *status = pclose(pipe.release());
  return out;
}

// The first interpreter that has openpyxl (a version manager's python3 may lack it).
std::string PythonWithOpenpyxl() {
  // The interpreter found through PATH goes first, then the system's own; a failed import gives a
  // non-zero status and moves on to the next.
  for (const char* python : {"python3", "/usr/bin/python3"}) {
    int status = 0;
    RunCommand(std::string(python) + " -c 'import openpyxl' 2>/dev/null", &status);
    if (status == 0) return python;
  }
  // Empty means none was found, which SetUp turns into a failure with an explanation.
  return {};
}

// Keeps empty parts, so columns do not shift: "a,,b" at the comma gives "a", "" and "b", and an
// empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    // The loop runs one step past the last character so that the final part, which no separator
    // ends, is pushed as well.
    if (i == text.size() || text[i] == separator) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

class ResultsExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    python_ = PythonWithOpenpyxl();
    // A failed assertion in SetUp keeps the test body from running, so no test goes on with an
    // empty interpreter name or a closed store.
    ASSERT_FALSE(python_.empty()) << "python3 with openpyxl is needed to read workbooks back";
    ASSERT_FALSE(folder_.Path().empty());
    ASSERT_TRUE(store_.Open(folder_.File("results.sqlite")).ok());
  }

  // Sheet names on the first line, then the first sheet's cells as "<type>:<value>".
  Rows Read(const std::string& workbook) {
    int status = 0;
    // The fixed encoding lets the script print the Chinese cells whatever the locale is. The paths
    // stand in single quotes for the shell, so they must not contain one.
    const std::string out = RunCommand(
        "PYTHONIOENCODING=utf-8 " + python_ +
            " '" TARNWICK_SOURCE_DIR "/tests/core/export/read_xlsx.py' '" + workbook + "'",
        &status);
    EXPECT_EQ(status, 0) << out;
    Rows lines;
    for (const std::string& line : Split(out, '\n')) {
      // Cells are split at the unit separator 1F, which leaves spaces, commas and quotes in a cell
      // alone. Blank lines, such as the empty part after the last newline, are dropped.
      if (!line.empty()) lines.push_back(Split(line, '\x1f'));
    }
    return lines;
  }

  std::string python_;
  test::TempFolder folder_;
  // Declared after the folder, so it is destroyed first and the database is closed before its
  // folder is removed.
  SqliteResultsStore store_;
};

TEST_F(ResultsExportTest, RangeBecomesOneTextRowPerUnitOldestFirst) {
  // This unit lies one millisecond before the end of the range. Its read-back holds a network
  // address that was never among the written values, so that setting gets both columns and the
  // written one stays empty.
  UnitRecord failed = test::SampleUnit(1'765'840'756'123, "00000125");
  failed.kind = TerminalKind::Level;
  failed.verdict = Verdict::Fail;
  failed.reason = "网络地址: 写入 \"1234\"，读回 \"1235\"";
  failed.readValues = R"({"lora":{"network_address":"1235"}})";
  failed.foundNodeAddress = "00012346";
  failed.unitListHash = "ab12";
  failed.unitListRow = 4;
  UnitRecord passed = test::SampleUnit(1'765'840'700'000, "00000124");
  passed.foundNodeAddress = "-0000001";
  // The two outer units sit just outside the range: 699'999 is one millisecond before the start,
  // and 756'124 is the end itself, which is left out. The failed unit is recorded before the
  // passed one although it is later, so the row order must come from the times.
  for (const UnitRecord& unit : {test::SampleUnit(1'765'840'699'999, "before"), failed, passed,
                                 test::SampleUnit(1'765'840'756'124, "after")}) {
    ASSERT_TRUE(store_.Record(unit).ok());
  }

  const std::string target = folder_.File("产线结果.xlsx");
  ExportResult result = ExportResultsRange(store_, 1'765'840'700'000, 1'765'840'756'124, target);
  ASSERT_TRUE(result.ok()) << result.error().reason;

  // "s:" marks a text cell and "n:" an empty one. Even the list row 4 is text, and a list row of 0
  // leaves its cell empty. The first time is 1'765'840'700 seconds shown at the unit's own offset
  // of 480 minutes, 07:18:20+08:00.
  const Rows expected = {
      {"产线结果"},
      {"s:时间", "s:工位", "s:端口", "s:类型", "s:节点地址", "s:写入前地址", "s:固件版本",
       "s:配置名称", "s:配置校验", "s:结论", "s:原因", "s:列表行", "s:备注", "s:写入: 发送频率",
       "s:回读: 发送频率", "s:写入: 节点地址/设备地址", "s:回读: 节点地址/设备地址",
       "s:写入: 网络地址", "s:回读: 网络地址"},
      {"s:2025-12-16T07:18:20.000+08:00", "s:line1-station3", "s:COM7", "s:温度", "s:00000124",
       "s:-0000001", "s:V2.3.1", "s:warehouse-th", "s:sha256:9f2c", "s:合格",
       "n:", "n:", "n:", "s:470.3", "s:470.3", "s:00000124", "s:00000124", "n:", "n:"},
      {"s:2025-12-16T07:19:16.123+08:00", "s:line1-station3", "s:COM7", "s:采集器", "s:00000125",
       "s:00012346", "s:V2.3.1", "s:warehouse-th", "s:sha256:9f2c", "s:不合格",
       "s:网络地址: 写入 \"1234\"，读回 \"1235\"", "s:4", "n:", "s:470.3", "n:", "s:00000124",
       "n:", "n:", "s:1235"},
  };
  EXPECT_EQ(Read(target), expected);
}

// A written and a read-back column per setting, whatever kinds and sides the units are of; a
// row whose stored values are damaged keeps its other cells and says so.
TEST_F(ResultsExportTest, EachSettingHasAWrittenAndAReadBackColumn) {
  using Cells = std::map<std::string, std::string>;
  struct Case {
    TerminalKind kind;
    std::string nodeAddress;
    Verdict verdict;
    std::string reason;
    std::string written;
    std::string readBack;
    Cells cells;  // by heading; every other cell but the common ones is empty
  };
  const Case cases[] = {
      {TerminalKind::Th,
       "00001001",
       Verdict::Pass,
       "",
       R"({"lora":{"node_address":"00001001","network_address":"03","humidity_alarm":"90"}})",
       R"({"lora":{"node_address":"00001001","network_address":"03","humidity_alarm":"90"}})",
       {{"类型", "温度"},
        {"结论", "合格"},
        {"写入: 节点地址/设备地址", "00001001"},
        {"回读: 节点地址/设备地址", "00001001"},
        {"写入: 网络地址", "03"},
        {"回读: 网络地址", "03"},
        {"写入: 湿度报警", "90"},
        {"回读: 湿度报警", "90"}}},
      // Both sides; the NB side's settings are named so.
      {TerminalKind::Smoke,
       "00001002",
       Verdict::Fail,
       "网络地址: 写入 03，读回 04",
       R"({"lora":{"node_address":"00001002","network_address":"03","collection_frequency":"3s"},)"
       R"("nb":{"device_address":"0007","remote_port":"6666"}})",
       R"({"lora":{"node_address":"00001002","network_address":"04","collection_frequency":"3s"},)"
       R"("nb":{"device_address":"0007","remote_port":"6667"}})",
       {{"类型", "烟感"},
        {"结论", "不合格"},
        {"原因", "网络地址: 写入 03，读回 04"},
        {"写入: 节点地址/设备地址", "00001002"},
        {"回读: 节点地址/设备地址", "00001002"},
        {"写入: 网络地址", "03"},
        {"回读: 网络地址", "04"},
        {"写入: 采集频率", "3s"},
        {"回读: 采集频率", "3s"},
        {"写入: NB 设备地址", "0007"},
        {"回读: NB 设备地址", "0007"},
        {"写入: NB 远程端口", "6666"},
        {"回读: NB 远程端口", "6667"}}},
      // Its page calls the node address the device address: the same column. Its NB period is
      // another column than a LoRa period would be.
      {TerminalKind::Level,
       "00001003",
       Verdict::Pass,
       "",
       R"({"lora":{"node_address":"00001003"},"nb":{"period":"5"}})",
       R"({"lora":{"node_address":"00001003"},"nb":{"period":"5"}})",
       {{"类型", "采集器"},
        {"结论", "合格"},
        {"写入: 节点地址/设备地址", "00001003"},
        {"回读: 节点地址/设备地址", "00001003"},
        {"写入: NB 周期(分钟)", "5"},
        {"回读: NB 周期(分钟)", "5"}}},
      // A row cut short: the read-back still shows, a key no page has comes last by its name.
      {TerminalKind::Th,
       "00001004",
       Verdict::Pass,
       "",
       R"({"lora":{"node_address":"0000100)",
       R"({"lora":{"node_address":"00001004","antenna":"A"}})",
       {{"类型", "温度"},
        {"结论", "合格"},
        {"备注", "写入值无法读取"},
        {"回读: 节点地址/设备地址", "00001004"},
        {"回读: antenna", "A"}}},
      {TerminalKind::Th,
       "00001005",
       Verdict::Fail,
       "读回配置无应答",
       "not json",
       R"({"lora":{"node_address":1005}})",
       {{"类型", "温度"},
        {"结论", "不合格"},
        {"原因", "读回配置无应答"},
        {"备注", "写入值和回读值无法读取"}}},
  };
  std::int64_t time = 1'765'840'800'000;  // 2025-12-16T07:20:00.000+08:00, a second per unit
  for (const Case& c : cases) {
    UnitRecord unit = test::SampleUnit(time, c.nodeAddress);
    // Moving on after each unit leaves the time one second past the last one, so it serves below
    // as the end of the range, which is not included.
    time += 1000;
    unit.kind = c.kind;
    unit.verdict = c.verdict;
    unit.reason = c.reason;
    unit.writtenValues = c.written;
    unit.readValues = c.readBack;
    ASSERT_TRUE(store_.Record(unit).ok());
  }
  const std::string target = folder_.File("settings.xlsx");
  ExportResult result = ExportResultsRange(store_, 0, time, target);
  ASSERT_TRUE(result.ok()) << result.error().reason;
  const Rows rows = Read(target);

  // A setting takes its place from the tables, not from the unit that first carries it. The node
  // address column bears both names because a liquid-level unit is among the cases.
  const std::vector<std::string> headings = {
      "s:时间", "s:工位", "s:端口", "s:类型", "s:节点地址", "s:写入前地址", "s:固件版本",
      "s:配置名称", "s:配置校验", "s:结论", "s:原因", "s:列表行", "s:备注",
      // The kinds' setting tables in kind order: the humidity page's, the smoke page's LoRa
      // and NB sides, the liquid-level page's NB side; then the key no table holds.
      "s:写入: 节点地址/设备地址", "s:回读: 节点地址/设备地址", "s:写入: 网络地址",
      "s:回读: 网络地址", "s:写入: 湿度报警", "s:回读: 湿度报警", "s:写入: 采集频率",
      "s:回读: 采集频率", "s:写入: NB 设备地址", "s:回读: NB 设备地址", "s:写入: NB 远程端口",
      "s:回读: NB 远程端口", "s:写入: NB 周期(分钟)", "s:回读: NB 周期(分钟)", "s:写入: antenna",
      "s:回读: antenna"};
  // The two extra lines are the sheet names and the headings.
  ASSERT_EQ(rows.size(), 2 + std::size(cases));
  ASSERT_EQ(rows[1], headings);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    Cells cells = cases[i].cells;
    std::string time = "2025-12-16T07:20:0";
    // The index is the last digit of the seconds, so the fourth case, i = 3, gives 07:20:03. This
    // holds for up to ten cases.
    time += std::to_string(i);
    time += ".000+08:00";
    cells["时间"] = time;
    cells["工位"] = "line1-station3";
    cells["端口"] = "COM7";
    // The unit's own address is stored apart from the settings, so it shows even where the written
    // values cannot be read.
    cells["节点地址"] = cases[i].nodeAddress;
    cells["固件版本"] = "V2.3.1";
    cells["配置名称"] = "warehouse-th";
    cells["配置校验"] = "sha256:9f2c";
    std::vector<std::string> expected;
    for (const std::string& heading : headings) {
      // Dropping the "s:" turns the expected heading back into the key of the cell map. A heading
      // the case does not list must be an empty cell, so a value landing in the wrong column fails
      // too.
      const auto cell = cells.find(heading.substr(2));
      std::string text = cell == cells.end() ? "n:" : "s:";
      if (cell != cells.end()) text += cell->second;
      expected.push_back(text);
    }
    EXPECT_EQ(rows[2 + i], expected) << cases[i].nodeAddress;
  }
}

// The columns follow from the keys the units carry, not from the order the units come in.
TEST(ResultsSheetTest, ColumnsDoNotDependOnTheUnitsOrder) {
  // The sample's read-back holds the frequency and the node address; the humidity alarm is only
  // written, and the smoke unit has an empty read-back. Each of these settings still gets a pair
  // of columns.
  UnitRecord th = test::SampleUnit(1, "1");
  th.writtenValues = R"({"lora":{"humidity_alarm":"90","frequency":"434"}})";
  UnitRecord smoke = test::SampleUnit(2, "2");
  smoke.kind = TerminalKind::Smoke;
  smoke.writtenValues = R"({"nb":{"remote_port":"6666"},"lora":{"node_address":"00000002"}})";
  smoke.readValues = "{}";
  // No liquid-level unit takes part, so the node address heading carries the one name here.
  const std::vector<std::string> expected = {
      "写入: 发送频率", "回读: 发送频率", "写入: 节点地址",    "回读: 节点地址",
      "写入: 湿度报警", "回读: 湿度报警", "写入: NB 远程端口", "回读: NB 远程端口"};
  const std::array forward = {th, smoke};
  const std::array backward = {smoke, th};
  for (const auto& units : {forward, backward}) {
    const ResultsSheet sheet(units);
    const std::vector<std::string>& headings = sheet.Headings();
    // Needed before the iterator is moved past the fixed headings; with fewer headings it would
    // run beyond the end.
    ASSERT_GE(headings.size(), kResultsHeadings.size());
    EXPECT_EQ(std::vector(headings.begin() + kResultsHeadings.size(), headings.end()), expected);
  }
}

TEST_F(ResultsExportTest, EmptyRangeGivesOnlyTheHeadings) {
  // The unit's time equals the end of the range below, so it is just left out.
  ASSERT_TRUE(store_.Record(test::SampleUnit(5000, "1")).ok());
  const std::string target = folder_.File("empty.xlsx");
  ASSERT_TRUE(ExportResultsRange(store_, 0, 5000, target).ok());
  const Rows rows = Read(target);
  ASSERT_EQ(rows.size(), 2u);
  // With no unit there is no setting key, so only the fixed headings remain.
  EXPECT_EQ(rows[1].size(), kResultsHeadings.size());
}

TEST_F(ResultsExportTest, FailedQueryWritesNothingAndSaysWhy) {
  store_.Close();
  const std::string target = folder_.File("never.xlsx");
  ExportResult result = ExportResultsRange(store_, 0, 1, target);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().cause.Text(), kResultsNotOpenText);
  EXPECT_FALSE(std::filesystem::exists(target));
}

// Streamed from the store row by row, the workbook is the one the whole range gives; a walk
// that fails half way leaves the target as it was.
TEST_F(ResultsExportTest, AStreamedExportMatchesTheWholeRangeAndFailsCleanly) {
  UnitRecord level = test::SampleUnit(2000, "00000125");
  level.kind = TerminalKind::Level;
  level.readValues = R"({"lora":{"network_address":"1235"},"nb":{"remote_port":"80"}})";
  for (const UnitRecord& unit :
       {test::SampleUnit(1000, "00000124"), level, test::SampleUnit(3000, "00000126")}) {
    ASSERT_TRUE(store_.Record(unit).ok());
  }
  const std::string whole = folder_.File("whole.xlsx");
  ASSERT_TRUE(ExportResultsRange(store_, 0, 10'000, whole).ok());
  const std::string streamed = folder_.File("streamed.xlsx");
  std::vector<std::pair<std::size_t, std::size_t>> progress;
  const UnitSource source = [&](const std::function<bool(const UnitRecord&)>& row) {
    return store_.Stream(0, 10'000, row);
  };
  const auto written = ExportUnitSource(streamed, source, [&](std::size_t done, std::size_t total) {
    progress.emplace_back(done, total);
  });
  ASSERT_TRUE(written.ok()) << written.error().reason;
  EXPECT_EQ(written.value(), 3u);
  EXPECT_EQ(Read(streamed), Read(whole));
  // The total is already 3 when the first row is reported, so the units are counted before any row
  // is written.
  EXPECT_EQ(progress, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 3}, {2, 3}, {3, 3}}));

  // The second walk breaks after one row, as a connection lost half way would.
  int walks = 0;
  const UnitSource breaking =
      [&](const std::function<bool(const UnitRecord&)>& row) -> ResultsStatus {
    ++walks;
    // On the second walk the first unit is still handed on, then false stops the store; the
    // failure returned afterwards stands for the lost connection.
    ResultsStatus read =
        store_.Stream(0, 10'000, [&](const UnitRecord& unit) { return row(unit) && walks == 1; });
    if (walks == 2) return ResultsFailure{{kResultsQueryFailedText}, "connection lost"};
    return read;
  };
  const auto broken = ExportUnitSource(whole, breaking);
  ASSERT_FALSE(broken.ok());
  EXPECT_EQ(broken.error().cause.Text(), kResultsQueryFailedText);
  // The broken export aimed at a workbook that already existed, and its earlier content must still
  // be there in full.
  EXPECT_EQ(Read(whole), Read(streamed));
  // No temporary file is left beside them.
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
    const std::string name = entry.path().filename().string();
    // The store is open, so SQLite may keep its own files next to the database; the shared prefix
    // leaves them all out.
    if (!name.starts_with("results.sqlite")) names.insert(name);
  }
  EXPECT_EQ(names, (std::set<std::string>{"streamed.xlsx", "whole.xlsx"}));
}

}  // namespace
}  // namespace tarnwick

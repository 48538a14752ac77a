#include "results/results_export.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "core/results/results_test_support.h"
#include "results/sqlite_results_store.h"

namespace tarnwick {
namespace {

using Rows = std::vector<std::vector<std::string>>;

std::string RunCommand(const std::string& command, int* status) {
  std::string out;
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
  for (const char* python : {"python3", "/usr/bin/python3"}) {
    int status = 0;
    RunCommand(std::string(python) + " -c 'import openpyxl' 2>/dev/null", &status);
    if (status == 0) return python;
  }
  return {};
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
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
    ASSERT_FALSE(python_.empty()) << "python3 with openpyxl is needed to read workbooks back";
    ASSERT_FALSE(folder_.Path().empty());
    ASSERT_TRUE(store_.Open(folder_.File("results.sqlite")).ok());
  }

  // Sheet names on the first line, then the first sheet's cells as "<type>:<value>".
  Rows Read(const std::string& workbook) {
    int status = 0;
    const std::string out = RunCommand(
        "PYTHONIOENCODING=utf-8 " + python_ +
            " '" TARNWICK_SOURCE_DIR "/tests/core/export/read_xlsx.py' '" + workbook + "'",
        &status);
    EXPECT_EQ(status, 0) << out;
    Rows lines;
    for (const std::string& line : Split(out, '\n')) {
      if (!line.empty()) lines.push_back(Split(line, '\x1f'));
    }
    return lines;
  }

  std::string python_;
  test::TempFolder folder_;
  SqliteResultsStore store_;
};

TEST_F(ResultsExportTest, RangeBecomesOneTextRowPerUnitOldestFirst) {
  UnitRecord failed = test::SampleUnit(1'765'840'756'123, "00000125");
  failed.kind = TerminalKind::Level;
  failed.verdict = Verdict::Fail;
  failed.reason = "网络地址: 写入 \"1234\"，读回 \"1235\"";
  failed.readValues = R"({"network_address":"1235"})";
  failed.foundNodeAddress = "00012346";
  failed.unitListHash = "ab12";
  failed.unitListRow = 4;
  UnitRecord passed = test::SampleUnit(1'765'840'700'000, "00000124");
  passed.foundNodeAddress = "-0000001";
  for (const UnitRecord& unit : {test::SampleUnit(1'765'840'699'999, "before"), failed, passed,
                                 test::SampleUnit(1'765'840'756'124, "after")}) {
    ASSERT_TRUE(store_.Record(unit).ok());
  }

  const std::string target = folder_.File("产线结果.xlsx");
  ExportResult result = ExportResultsRange(store_, 1'765'840'700'000, 1'765'840'756'124, target);
  ASSERT_TRUE(result.ok()) << result.error().reason;

  const std::string written = R"(s:{"frequency":"470.3","node_address":"00000124","power":"20"})";
  const Rows expected = {
      {"产线结果"},
      {"s:时间", "s:工位", "s:类型", "s:节点地址", "s:写入前地址", "s:固件版本", "s:配置名称",
       "s:配置校验", "s:写入值", "s:读回值", "s:结论", "s:原因", "s:列表行"},
      {"s:2025-12-16T07:18:20.000+08:00", "s:line1-station3", "s:温度", "s:00000124", "s:-0000001",
       "s:V2.3.1", "s:warehouse-th", "s:sha256:9f2c", written, written, "s:合格", "n:", "n:"},
      {"s:2025-12-16T07:19:16.123+08:00", "s:line1-station3", "s:采集器", "s:00000125",
       "s:00012346", "s:V2.3.1", "s:warehouse-th", "s:sha256:9f2c", written,
       R"(s:{"network_address":"1235"})", "s:不合格", "s:网络地址: 写入 \"1234\"，读回 \"1235\"",
       "s:4"},
  };
  EXPECT_EQ(Read(target), expected);
}

TEST_F(ResultsExportTest, EmptyRangeGivesOnlyTheHeadings) {
  ASSERT_TRUE(store_.Record(test::SampleUnit(5000, "1")).ok());
  const std::string target = folder_.File("empty.xlsx");
  ASSERT_TRUE(ExportResultsRange(store_, 0, 5000, target).ok());
  const Rows rows = Read(target);
  ASSERT_EQ(rows.size(), 2u);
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

}  // namespace
}  // namespace tarnwick

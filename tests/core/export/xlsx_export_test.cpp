#include "export/xlsx_export.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

const std::vector<std::string> kHeadings = {"设备地址", "上传时间", "电池电量",
                                            "温度",     "湿度",     "状态"};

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

struct ReadBack {
  std::vector<std::string> sheets;
  Rows cells;  // "<data type>:<value>" per cell
};

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class XlsxExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    python_ = PythonWithOpenpyxl();
    ASSERT_FALSE(python_.empty()) << "python3 with openpyxl is needed to read workbooks back";
    std::string pattern = fs::temp_directory_path() / "tarnwick-export-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }

  ReadBack Read(const fs::path& workbook) {
    int status = 0;
    const std::string out = RunCommand(
        "PYTHONIOENCODING=utf-8 " + python_ +
            " '" TARNWICK_SOURCE_DIR "/tests/core/export/read_xlsx.py' '" + workbook.string() + "'",
        &status);
    EXPECT_EQ(status, 0) << out;
    ReadBack back;
    std::vector<std::string> lines = Split(out, '\n');
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (lines.empty()) return back;
    back.sheets = Split(lines[0], '\x1f');
    for (std::size_t i = 1; i < lines.size(); ++i) back.cells.push_back(Split(lines[i], '\x1f'));
    return back;
  }

  // Everything in the folder, to see that no temporary file was left behind.
  std::vector<std::string> FolderEntries() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  static Rows AsText(const Rows& rows) {
    Rows out;
    for (const auto& row : rows) {
      std::vector<std::string> cells;
      for (const auto& cell : row) cells.push_back("s:" + cell);
      out.push_back(cells);
    }
    return out;
  }

  std::string python_;
  fs::path dir_;
};

const Rows kTwoReports = {
    {"00012345", "2024-05-06 10:11:12.345", "3.6V", "25.30", "61.2", "正常"},
    {"00000001", "2024-05-06 10:01:02.003", "100%", "-5", "1e5", "高温报警"},
};

class XlsxExportModeTest : public XlsxExportTest, public ::testing::WithParamInterface<bool> {};

TEST_P(XlsxExportModeTest, WritesHeadingsThenRowsInDisplayOrderAllAsText) {
  const fs::path target = dir_ / "records.xlsx";
  Result<void> result =
      ExportRecordList(target.string(), kDefaultSheetName, {kHeadings, kTwoReports}, {GetParam()});
  ASSERT_TRUE(result.ok()) << result.error().reason;

  ReadBack back = Read(target);
  EXPECT_EQ(back.sheets, std::vector<std::string>{"Sheet1"});
  Rows expected = AsText({kHeadings});
  for (const auto& row : AsText(kTwoReports)) expected.push_back(row);
  EXPECT_EQ(back.cells, expected);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"records.xlsx"});
}

INSTANTIATE_TEST_SUITE_P(Modes, XlsxExportModeTest, ::testing::Values(true, false),
                         [](const auto& info) {
                           return std::string(info.param ? "LowMemory" : "SharedStrings");
                         });

TEST_F(XlsxExportTest, EmptyListGivesOnlyTheHeadings) {
  const fs::path target = dir_ / "empty.xlsx";
  Result<void> result = ExportRecordList(target.string(), kDefaultSheetName, {kHeadings, {}});
  ASSERT_TRUE(result.ok()) << result.error().reason;
  EXPECT_EQ(Read(target).cells, AsText({kHeadings}));
}

TEST_F(XlsxExportTest, LongCellsAreExportedWhole) {
  const std::string longText(120, 'x');
  const std::string longChinese = [] {
    std::string s;
    for (int i = 0; i < 150; ++i) s += "温";
    return s;
  }();
  const fs::path target = dir_ / "long.xlsx";
  Result<void> result =
      ExportRecordList(target.string(), kDefaultSheetName, {{"a", "b"}, {{longText, longChinese}}});
  ASSERT_TRUE(result.ok()) << result.error().reason;
  EXPECT_EQ(Read(target).cells, AsText({{"a", "b"}, {longText, longChinese}}));
}

TEST_F(XlsxExportTest, TextBeyondTheCellLimitIsCutAtACharacterNotRejected) {
  std::string huge;
  for (int i = 0; i < 40000; ++i) huge += "湿";
  const fs::path target = dir_ / "huge.xlsx";
  Result<void> result = ExportRecordList(target.string(), kDefaultSheetName, {{"a"}, {{huge}}});
  ASSERT_TRUE(result.ok()) << result.error().reason;
  ReadBack back = Read(target);
  ASSERT_EQ(back.cells.size(), 2u);
  EXPECT_EQ(back.cells[1][0], "s:" + huge.substr(0, 32767 * 3));
}

TEST_F(XlsxExportTest, ShortRowsLeaveCellsEmptyAndCellsBeyondTheHeadingsAreDropped) {
  const fs::path target = dir_ / "ragged.xlsx";
  Result<void> result = ExportRecordList(target.string(), kDefaultSheetName,
                                         {{"a", "b", "c"}, {{"1"}, {"1", "2", "3", "4"}}});
  ASSERT_TRUE(result.ok()) << result.error().reason;
  ReadBack back = Read(target);
  ASSERT_EQ(back.cells.size(), 3u);
  EXPECT_EQ(back.cells[1], (std::vector<std::string>{"s:1", "n:", "n:"}));
  EXPECT_EQ(back.cells[2], (std::vector<std::string>{"s:1", "s:2", "s:3"}));
}

TEST_F(XlsxExportTest, ExportingTwiceToTheSamePathReplacesTheFile) {
  const fs::path target = dir_ / "records.xlsx";
  ASSERT_TRUE(ExportRecordList(target.string(), kDefaultSheetName, {kHeadings, kTwoReports}).ok());
  const Rows second = {{"00099999", "2024-05-07 00:00:00.000", "3.3V", "1", "2", "正常"}};
  Result<void> result = ExportRecordList(target.string(), kDefaultSheetName, {kHeadings, second});
  ASSERT_TRUE(result.ok()) << result.error().reason;

  Rows expected = AsText({kHeadings});
  expected.push_back(AsText(second)[0]);
  EXPECT_EQ(Read(target).cells, expected);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"records.xlsx"});
}

TEST_F(XlsxExportTest, FailedExportLeavesAnExistingWorkbookUntouched) {
  const fs::path target = dir_ / "records.xlsx";
  ASSERT_TRUE(ExportRecordList(target.string(), kDefaultSheetName, {kHeadings, kTwoReports}).ok());
  const std::string before = Bytes(target);

  // Fails after the workbook has been started in the folder.
  Result<void> result = ExportRecordList(target.string(), "bad/name", {kHeadings, {}});
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.error().reason.find("bad/name"), std::string::npos) << result.error().reason;
  EXPECT_EQ(Bytes(target), before);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"records.xlsx"});

  // A folder that may not be written to (root may write anywhere, so only where it holds).
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  if (access(dir_.c_str(), W_OK) != 0) {
    result = ExportRecordList(target.string(), kDefaultSheetName, {kHeadings, {}});
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error().reason.find("Permission denied"), std::string::npos)
        << result.error().reason;
  }
  fs::permissions(dir_, fs::perms::owner_all);
  EXPECT_EQ(Bytes(target), before);
  EXPECT_EQ(Read(target).cells.size(), 3u);
}

TEST_F(XlsxExportTest, TargetThatIsAFolderIsNotReplaced) {
  const fs::path target = dir_ / "folder.xlsx";
  fs::create_directory(target);
  fs::create_directory(target / "inside");
  Result<void> result = ExportRecordList(target.string(), kDefaultSheetName, {kHeadings, {}});
  EXPECT_FALSE(result.ok());
  EXPECT_TRUE(fs::is_directory(target / "inside"));
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"folder.xlsx"});
}

struct BadTarget {
  const char* name;
  const char* relative;  // below the test folder; empty: no path at all
  const char* reason;    // part of the reason
  friend void PrintTo(const BadTarget& c, std::ostream* os) { *os << c.name; }
};

class XlsxExportBadTargetTest : public XlsxExportTest,
                                public ::testing::WithParamInterface<BadTarget> {};

TEST_P(XlsxExportBadTargetTest, FailsWithAReasonAndCreatesNothing) {
  std::ofstream(dir_ / "plain.txt") << "not a folder";
  const std::string relative = GetParam().relative;
  const std::string target = relative.empty() ? "" : (dir_ / relative).string();
  Result<void> result = ExportRecordList(target, kDefaultSheetName, {kHeadings, kTwoReports});
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.error().reason.find(GetParam().reason), std::string::npos)
      << result.error().reason;
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"plain.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Targets, XlsxExportBadTargetTest,
    ::testing::Values(BadTarget{"MissingFolder", "missing/records.xlsx", "No such file"},
                      BadTarget{"ParentIsAFile", "plain.txt/records.xlsx", "Not a directory"},
                      BadTarget{"NoPath", "", "no file name"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwick

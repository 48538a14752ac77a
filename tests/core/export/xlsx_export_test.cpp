/*
 * Runs the workbook export against real files in a fresh temporary folder and reads the result
 * back through a Python script, so the checks rest on what a second reader sees in the cells. A
 * test typically exports to a path under the folder, turns the script's output into sheet names
 * and typed cells, then compares these and the folder's entries with what it expects. Failure
 * tests also compare the old workbook byte for byte. Exports that need a file size limit or
 * another user run in a forked child, which sends its outcome back through a pipe, because both
 * settings belong to the whole process.
 */
#include "export/xlsx_export.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

// The report rows below give their values in this column order, since the export matches cells to
// headings by position.
const std::vector<std::string> kHeadings = {"设备地址", "上传时间", "电池电量",
                                            "温度",     "湿度",     "状态"};

// Captures standard output only. The status is the raw wait status from pclose, not an exit code:
// 0 means the command exited with 0, and -1 also covers a pipe that could not be opened.
std::string RunCommand(const std::string& command, int* status) {
  std::string out;
  // The deleter closes the pipe if appending throws. On the normal path release() hands the pipe
  // over, so that pclose runs once and its status is kept.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) {
    *status = -1;
    return out;
  }
  std::array<char, 4096> chunk;
  std::size_t n;
  // The output is read to its end before pclose, since closing early could kill the command with
  // SIGPIPE and lose the rest.
  while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe.get())) > 0)
    out.append(chunk.data(), n);
  *status = pclose(pipe.release());
  return out;
}

// The first interpreter that has openpyxl (a version manager's python3 may lack it).
std::string PythonWithOpenpyxl() {
  for (const char* python : {"python3", "/usr/bin/python3"}) {
    int status = 0;
    // A missing interpreter and a missing module both give a non-zero status, so either moves the
    // search on; the error text is dropped because this is an expected outcome.
    RunCommand(std::string(python) + " -c 'import openpyxl' 2>/dev/null", &status);
    if (status == 0) return python;
  }
  return {};
}

// Keeps empty parts, so n separators give n + 1 parts: "a,,b" split at ',' gives "a", "" and "b",
// and an empty text gives one empty part. Empty cells at the end of a row therefore keep their
// place.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Running one step past the last character closes the final part, which has no separator after
  // it.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == separator) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// A workbook as the script prints it: the first line holds the sheet names and each later line one
// row, so cells[0] is the heading row.
struct ReadBack {
  std::vector<std::string> sheets;
  Rows cells;  // "<data type>:<value>" per cell
};

// Binary mode keeps the bytes exact for before-and-after comparisons. A file that cannot be opened
// gives an empty string.
std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives each test its own folder and a reader for the workbooks written there. SetUp finds the
// interpreter before creating the folder, and Read relies on both.
class XlsxExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    python_ = PythonWithOpenpyxl();
    ASSERT_FALSE(python_.empty()) << "python3 with openpyxl is needed to read workbooks back";
    std::string pattern = fs::temp_directory_path() / "tarnwick-export-XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, so the string must be writable and
    // holds the real path only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // A test may stop early while the folder is still read-only; without the owner's write bit its
    // entries could not be deleted.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }

  ReadBack Read(const fs::path& workbook) {
    int status = 0;
    // Cells hold Chinese text, so the output encoding is fixed to UTF-8 rather than left to the
    // locale.
    const std::string out = RunCommand(
        "PYTHONIOENCODING=utf-8 " + python_ +
            " '" TARNWICK_SOURCE_DIR "/tests/core/export/read_xlsx.py' '" + workbook.string() + "'",
        &status);
    // ASSERT macros need a function returning void, so a failed script is recorded here and Read
    // goes on with whatever was printed.
    EXPECT_EQ(status, 0) << out;
    ReadBack back;
    std::vector<std::string> lines = Split(out, '\n');
    // The newline after the last row makes Split return an extra empty part, which would otherwise
    // count as a row.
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
    // Directory iteration has no defined order, so the names are sorted before tests compare them
    // with a list.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Builds the form Read returns for string cells: "00012345" becomes "s:00012345". A cell stored
  // as a number would carry another type letter and fail the comparison.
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

// Several values look like numbers or dates and would change if stored that way: "00012345" would
// lose its zeros and "1e5" could come back as 100000.
const Rows kTwoReports = {
    {"00012345", "2024-05-06 10:11:12.345", "3.6V", "25.30", "61.2", "正常"},
    {"00000001", "2024-05-06 10:01:02.003", "100%", "-5", "1e5", "高温报警"},
};

// The parameter goes to the export as its options, with true for the low-memory mode. Both modes
// have to give the same cells.
class XlsxExportModeTest : public XlsxExportTest, public ::testing::WithParamInterface<bool> {};

TEST_P(XlsxExportModeTest, WritesHeadingsThenRowsInDisplayOrderAllAsText) {
  const fs::path target = dir_ / "records.xlsx";
  ExportResult result =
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
                           // GoogleTest accepts only letters, digits and underscores here, and the
                           // names must differ within the suite.
                           return std::string(info.param ? "LowMemory" : "SharedStrings");
                         });

TEST_F(XlsxExportTest, EmptyListGivesOnlyTheHeadings) {
  const fs::path target = dir_ / "empty.xlsx";
  ExportResult result = ExportRecordList(target.string(), kDefaultSheetName, {kHeadings, {}});
  ASSERT_TRUE(result.ok()) << result.error().reason;
  // Comparing the whole grid also shows that no blank row follows the headings.
  EXPECT_EQ(Read(target).cells, AsText({kHeadings}));
}

TEST_F(XlsxExportTest, LongCellsAreExportedWhole) {
  const std::string longText(120, 'x');
  // 150 characters of three UTF-8 bytes each make 450 bytes, so a limit counted in bytes would
  // show up here sooner than one counted in characters.
  const std::string longChinese = [] {
    std::string s;
    for (int i = 0; i < 150; ++i) s += "温";
    return s;
  }();
  const fs::path target = dir_ / "long.xlsx";
  ExportResult result =
      ExportRecordList(target.string(), kDefaultSheetName, {{"a", "b"}, {{longText, longChinese}}});
  ASSERT_TRUE(result.ok()) << result.error().reason;
  EXPECT_EQ(Read(target).cells, AsText({{"a", "b"}, {longText, longChinese}}));
}

// The input is 40000 three-byte characters, 120000 bytes. The limit is 32767 characters, so 98301
// bytes must remain; a cut at 32767 bytes would keep 10922 characters and one stray byte of the
// next.
TEST_F(XlsxExportTest, TextBeyondTheCellLimitIsCutAtACharacterNotRejected) {
  std::string huge;
  for (int i = 0; i < 40000; ++i) huge += "湿";
  const fs::path target = dir_ / "huge.xlsx";
  ExportResult result = ExportRecordList(target.string(), kDefaultSheetName, {{"a"}, {{huge}}});
  ASSERT_TRUE(result.ok()) << result.error().reason;
  ReadBack back = Read(target);
  // Stops the test before cells[1] is read if the data row is missing.
  ASSERT_EQ(back.cells.size(), 2u);
  EXPECT_EQ(back.cells[1][0], "s:" + huge.substr(0, 32767 * 3));
}

TEST_F(XlsxExportTest, ShortRowsLeaveCellsEmptyAndCellsBeyondTheHeadingsAreDropped) {
  const fs::path target = dir_ / "ragged.xlsx";
  ExportResult result = ExportRecordList(target.string(), kDefaultSheetName,
                                         {{"a", "b", "c"}, {{"1"}, {"1", "2", "3", "4"}}});
  ASSERT_TRUE(result.ok()) << result.error().reason;
  ReadBack back = Read(target);
  ASSERT_EQ(back.cells.size(), 3u);
  // An empty cell reads back with type "n" and no value, which tells it apart from an empty string
  // stored as text.
  EXPECT_EQ(back.cells[1], (std::vector<std::string>{"s:1", "n:", "n:"}));
  EXPECT_EQ(back.cells[2], (std::vector<std::string>{"s:1", "s:2", "s:3"}));
}

TEST_F(XlsxExportTest, ExportingTwiceToTheSamePathReplacesTheFile) {
  const fs::path target = dir_ / "records.xlsx";
  ASSERT_TRUE(ExportRecordList(target.string(), kDefaultSheetName, {kHeadings, kTwoReports}).ok());
  // One row replaces two, so anything left over from the first workbook would appear as an extra
  // row.
  const Rows second = {{"00099999", "2024-05-07 00:00:00.000", "3.3V", "1", "2", "正常"}};
  ExportResult result = ExportRecordList(target.string(), kDefaultSheetName, {kHeadings, second});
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
  ExportResult result = ExportRecordList(target.string(), "bad/name", {kHeadings, {}});
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.error().reason.find("bad/name"), std::string::npos) << result.error().reason;
  EXPECT_EQ(Bytes(target), before);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"records.xlsx"});

  // A folder that may not be written to (root may write anywhere, so only where it holds).
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  // The check asks the system instead of comparing user ids, so the block is skipped wherever the
  // permission bits do not bind this process.
  if (access(dir_.c_str(), W_OK) != 0) {
    result = ExportRecordList(target.string(), kDefaultSheetName, {kHeadings, {}});
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error().reason.find("Permission denied"), std::string::npos)
        << result.error().reason;
  }
  fs::permissions(dir_, fs::perms::owner_all);
  EXPECT_EQ(Bytes(target), before);
  // Three rows are the headings and the two reports of the first export.
  EXPECT_EQ(Read(target).cells.size(), 3u);
}

TEST_F(XlsxExportTest, TargetThatIsAFolderIsNotReplaced) {
  const fs::path target = dir_ / "folder.xlsx";
  fs::create_directory(target);
  // The inner folder shows that the target was not emptied or recreated: a new folder of the same
  // name would lack it.
  fs::create_directory(target / "inside");
  ExportResult result = ExportRecordList(target.string(), kDefaultSheetName, {kHeadings, {}});
  EXPECT_FALSE(result.ok());
  EXPECT_TRUE(fs::is_directory(target / "inside"));
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"folder.xlsx"});
}

// One unusable target, with the technical reason and the user's message it must lead to. The name
// becomes the test's suffix.
struct BadTarget {
  const char* name;
  const char* relative;  // below the test folder; empty: no path at all
  const char* reason;    // part of the reason
  const char* message;   // what the page shows
  // GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
  // raw bytes.
  friend void PrintTo(const BadTarget& c, std::ostream* os) { *os << c.name; }
};

class XlsxExportBadTargetTest : public XlsxExportTest,
                                public ::testing::WithParamInterface<BadTarget> {};

TEST_P(XlsxExportBadTargetTest, FailsWithAReasonAndCreatesNothing) {
  // The temporary stream closes at the end of the statement, so the file is on disk before the
  // export. It is created for each case, which is why the last check expects exactly this entry.
  std::ofstream(dir_ / "plain.txt") << "not a folder";
  const std::string relative = GetParam().relative;
  // Joining an empty name to the folder would give the folder's own path with a trailing slash,
  // not the empty path this case needs.
  const std::string target = relative.empty() ? "" : (dir_ / relative).string();
  ExportResult result = ExportRecordList(target, kDefaultSheetName, {kHeadings, kTwoReports});
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.error().reason.find(GetParam().reason), std::string::npos)
      << result.error().reason;
  EXPECT_EQ(ExportFailedMessage(result.error()).Text(), GetParam().message);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"plain.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Targets, XlsxExportBadTargetTest,
    ::testing::Values(BadTarget{"MissingFolder", "missing/records.xlsx", "No such file",
                                "导出Excel失败：文件夹不存在"},
                      BadTarget{"ParentIsAFile", "plain.txt/records.xlsx", "Not a directory",
                                "导出Excel失败：路径中有一项不是文件夹"},
                      BadTarget{"NoPath", "", "no file name", "导出Excel失败：没有选择文件名"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(XlsxExportTest, ReplacedWorkbookKeepsItsModeAndANewOneGetsTheUsualMode) {
  const fs::path target = dir_ / "private.xlsx";
  ASSERT_TRUE(ExportRecordList(target.string(), kDefaultSheetName, {kHeadings, kTwoReports}).ok());
  // umask can be read only by setting it, so it is put back at once. With a mask of 022 the
  // expected mode below is 0644.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(fs::status(target).permissions(), static_cast<fs::perms>(0666 & ~mask & 0777));

  ASSERT_EQ(chmod(target.c_str(), 0600), 0);
  ExportResult result = ExportRecordList(target.string(), kDefaultSheetName, {kHeadings, {}});
  ASSERT_TRUE(result.ok()) << result.error().reason;
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  // One row proves that the file really was replaced; otherwise the kept mode could simply be that
  // of the untouched old workbook.
  EXPECT_EQ(Read(target).cells.size(), 1u);
}

TEST_F(XlsxExportTest, ALinkedWorkbookIsReplacedWhereItLivesAndTheLinkStays) {
  fs::create_directory(dir_ / "real");
  const fs::path real = dir_ / "real" / "records.xlsx";
  ASSERT_TRUE(ExportRecordList(real.string(), kDefaultSheetName, {kHeadings, kTwoReports}).ok());
  const fs::path link = dir_ / "link.xlsx";
  fs::create_symlink(real, link);

  ExportResult result = ExportRecordList(link.string(), kDefaultSheetName, {kHeadings, {}});
  ASSERT_TRUE(result.ok()) << result.error().reason;
  EXPECT_TRUE(fs::is_symlink(link));
  // Reading through the real path shows that the new content reached the link's destination, which
  // held three rows before.
  EXPECT_EQ(Read(real).cells.size(), 1u);
}

// The files this process holds open that have no name any more: the library's temporary parts
// (it removes their names as soon as it creates them).
std::vector<std::string> OpenNamelessFiles() {
  // Linux shows an unlinked open file in /proc/self/fd as its old path followed by " (deleted)".
  // The suffix is stripped so that callers can compare the path's folder.
  std::vector<std::string> paths;
  for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
    // Descriptors may close while the folder is being listed; the error code form skips such an
    // entry instead of throwing.
    std::error_code error;
    const std::string target = fs::read_symlink(fd.path(), error).string();
    const std::string deleted = " (deleted)";
    if (!error && target.size() > deleted.size() &&
        target.compare(target.size() - deleted.size(), deleted.size(), deleted) == 0) {
      paths.push_back(target.substr(0, target.size() - deleted.size()));
    }
  }
  return paths;
}

// The export calls back for each cell while it is writing, so the callback can look at the
// process's open files at a moment when the temporary part exists.
TEST_F(XlsxExportTest, TheLibrarysTemporaryPartsLiveBesideTheTarget) {
  // A full system temporary folder then cannot cut the sheet short: the parts share the
  // target's disk, whose room the check of the finished file covers.
  fs::create_directory(dir_ / "out");
  const fs::path target = dir_ / "out" / "records.xlsx";
  std::vector<std::string> seen;
  const ExportResult result =
      ExportRecordRows(target.string(), kDefaultSheetName, kHeadings, 3,
                       [&](std::size_t, std::size_t column) -> std::string_view {
                         // Looking once per row is enough, so the same path may be collected
                         // several times.
                         if (column == 0) {
                           for (const std::string& path : OpenNamelessFiles()) seen.push_back(path);
                         }
                         return "x";
                       },
                       {.lowMemory = true});
  ASSERT_TRUE(result.ok()) << result.error().reason;
  // With nothing collected, the loop below would pass without checking anything.
  ASSERT_FALSE(seen.empty()) << "the sheet's temporary part was not found open";
  for (const std::string& path : seen) {
    EXPECT_EQ(fs::path(path).parent_path(), dir_ / "out") << path;
  }
}

// An export run in a child process, so that its file size limit (standing in for a full disk:
// every write beyond it fails with EFBIG) or its user does not touch the test itself.
struct ChildOutcome {
  // The other fields are filled only when the export failed.
  bool ok = false;
  int systemError = 0;
  std::string message;
  std::string reason;
};

// The child replies "1", or "0" followed by the error number, the message and the reason,
// separated by byte 0x1f. The result is empty if the pipe or fork fails, the child does not exit
// with 0, or it sends nothing, so a broken setup is not mistaken for a failed export.
std::optional<ChildOutcome> ExportInChild(const fs::path& target, const RecordTable& list,
                                          std::optional<rlim_t> sizeLimit,
                                          std::optional<uid_t> user = {}) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t child = fork();
  if (child < 0) return {};
  if (child == 0) {
    close(fds[0]);
    // By default the signal for exceeding the size limit kills the process. Ignored, it lets the
    // write fail with EFBIG, which the export can report.
    signal(SIGXFSZ, SIG_IGN);
    if (sizeLimit) {
      const rlimit limit{*sizeLimit, *sizeLimit};
      // The limit applies to regular files, not pipes, so the reply below still gets through even
      // with a limit of 0.
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
    }
    // The group has to change first: once the user id is no longer root's, the process may not
    // change its group.
    if (user && (setgid(*user) != 0 || setuid(*user) != 0)) _exit(3);
    const ExportResult result = ExportRecordList(target.string(), kDefaultSheetName, list);
    std::string out = result.ok() ? "1" : "0";
    if (!result.ok()) {
      out += '\x1f' + std::to_string(result.error().systemError) + '\x1f' +
             ExportFailedMessage(result.error()).Text() + '\x1f' + result.error().reason;
    }
    const char* data = out.data();
    std::size_t left = out.size();
    // write may accept only part of the data, so the rest is offered again from where it stopped.
    while (left > 0) {
      const ssize_t n = write(fds[1], data, left);
      if (n <= 0) break;
      data += n;
      left -= static_cast<std::size_t>(n);
    }
    // _exit skips the exit handlers and stdio buffers copied from the parent, which would
    // otherwise run or be flushed a second time.
    _exit(0);
  }
  // The read loop ends only when no write end is open, so the parent has to close its own copy
  // first.
  close(fds[1]);
  std::string text;
  char chunk[4096];
  ssize_t n;
  while ((n = read(fds[0], chunk, sizeof chunk)) > 0)
    text.append(chunk, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  // Waiting comes after reading to the end: a child blocked on a full pipe would never exit.
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty()) return {};
  const std::vector<std::string> parts = Split(text, '\x1f');
  ChildOutcome outcome;
  outcome.ok = parts[0] == "1";
  if (!outcome.ok && parts.size() >= 4) {
    outcome.systemError = std::stoi(parts[1]);
    outcome.message = parts[2];
    outcome.reason = parts[3];
  }
  return outcome;
}

// Enough rows that the sheet's text is far larger than the zipped workbook.
RecordTable ManyReports(std::size_t count) {
  RecordTable list{kHeadings, {}};
  for (std::size_t i = 0; i < count; ++i) {
    char address[16];
    // Zero-padded numbers make each address distinct and eight characters wide: row 42 gets
    // "00000042".
    std::snprintf(address, sizeof address, "%08zu", i);
    list.rows.push_back({address, "2024-05-06 10:11:12.345", "3.6V", "25.30", "61.2", "正常"});
  }
  return list;
}

// A file size limit at which the export must fail.
struct DiskLimit {
  const char* name;
  rlim_t bytes;          // the largest file the export may write
  const char* caughtBy;  // part of the reason, where it matters who noticed; empty: any
  friend void PrintTo(const DiskLimit& c, std::ostream* os) { *os << c.name; }
};

class XlsxExportFullDiskTest : public XlsxExportTest,
                               public ::testing::WithParamInterface<DiskLimit> {};

TEST_P(XlsxExportFullDiskTest, OldWorkbookSurvivesByteForByteAndTheCauseIsNamed) {
  const fs::path target = dir_ / "records.xlsx";
  ASSERT_TRUE(ExportRecordList(target.string(), kDefaultSheetName, {kHeadings, kTwoReports}).ok());
  const std::string before = Bytes(target);

  // The old workbook was written by the parent without a limit; only the replacement of 5000 rows
  // runs under one.
  const std::optional<ChildOutcome> outcome =
      ExportInChild(target, ManyReports(5000), GetParam().bytes);
  ASSERT_TRUE(outcome.has_value());
  EXPECT_FALSE(outcome->ok);
  EXPECT_EQ(outcome->systemError, EFBIG) << outcome->reason;
  EXPECT_EQ(outcome->message, "导出Excel失败：文件超出系统允许的大小") << outcome->reason;
  // Searching for an empty string succeeds at position 0, so cases without an expected phrase
  // accept any reason.
  EXPECT_NE(outcome->reason.find(GetParam().caughtBy), std::string::npos) << outcome->reason;
  EXPECT_EQ(Bytes(target), before);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"records.xlsx"});
}

INSTANTIATE_TEST_SUITE_P(
    Limits, XlsxExportFullDiskTest,
    ::testing::Values(DiskLimit{"NothingFits", 0, ""}, DiskLimit{"ZipHeaderOnly", 64, ""},
                      DiskLimit{"SmallWorkbook", 4096, ""},
                      // The zipped workbook would fit; the library's own temporary sheet
                      // text, several times larger, does not, and the library does not say
                      // so: the check of the finished file has to.
                      DiskLimit{"TemporaryPartsOnly", 512 * 1024, "sheet1.xml is cut off"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(XlsxExportTest, TheFullDiskLimitLetsTheSameExportSucceedWhenThereIsRoom) {
  // Shows that the child runs the real export: without a limit it writes the workbook.
  const fs::path target = dir_ / "records.xlsx";
  const std::optional<ChildOutcome> outcome = ExportInChild(target, ManyReports(5000), {});
  ASSERT_TRUE(outcome.has_value());
  EXPECT_TRUE(outcome->ok) << outcome->reason;
  // The finished workbook is smaller than the TemporaryPartsOnly limit of 512 KiB, so that case
  // cannot fail because of the workbook's own size.
  EXPECT_LT(fs::file_size(target), 512u * 1024u);
  // The heading row and 5000 reports.
  EXPECT_EQ(Read(target).cells.size(), 5001u);
}

TEST_F(XlsxExportTest, ReadOnlyFolderNamesTheMissingPermission) {
  const fs::path folder = dir_ / "locked";
  fs::create_directory(folder);
  const fs::path target = folder / "records.xlsx";
  ASSERT_TRUE(ExportRecordList(target.string(), kDefaultSheetName, {kHeadings, kTwoReports}).ok());
  const std::string before = Bytes(target);
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  // mkdtemp creates the folder with mode 0700, so another user could not even reach the locked
  // folder inside it.
  ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);

  // Root may write anywhere: the export then runs as an ordinary user.
  std::optional<uid_t> user;
  if (geteuid() == 0) user = 65534;
  const std::optional<ChildOutcome> outcome =
      ExportInChild(target, {kHeadings, kTwoReports}, {}, user);
  // Restored before the assertions, since a failing one returns at once and TearDown reopens only
  // the outer folder, not this one.
  chmod(folder.c_str(), 0755);
  ASSERT_TRUE(outcome.has_value());
  EXPECT_FALSE(outcome->ok);
  EXPECT_EQ(outcome->systemError, EACCES) << outcome->reason;
  EXPECT_EQ(outcome->message, "导出Excel失败：没有写入该文件夹的权限");
  EXPECT_EQ(Bytes(target), before);
}

}  // namespace
}  // namespace tarnwick

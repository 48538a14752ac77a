// The journal writes daily files, rotates them by day and size, removes old ones and survives
// a folder it cannot write to, all on an injected clock in a temporary folder.
#include "journal/journal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "journal/journal_file_name.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using namespace std::chrono_literals;

// Builds a local time without any time zone conversion. The time of day defaults to 10:00:00.000,
// so tests that only care about the date can leave it out.
LocalMillis At(int y, unsigned m, unsigned d, int hh = 10, int mm = 0, int ss = 0, int ms = 0) {
  return LocalMillis{local_days{year{y} / month{m} / day{d}}} + hours{hh} + minutes{mm} +
         seconds{ss} + milliseconds{ms};
}

// Each test gets its own folder and a clock that stands still until the test changes now_, so file
// names and time stamps are exact.
class JournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep test processes running at the same time out of each
    // other's folders.
    folder_ = fs::temp_directory_path() /
              ("tarnwick-journal-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An aborted earlier run may have left a folder of the same name, whose files would upset the
    // exact file lists.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  JournalSettings Settings(int keepDays = 30, std::uintmax_t maxBytes = 10'000'000) const {
    return JournalSettings{folder_, keepDays, maxBytes};
  }
  // The closure reads now_ at each call, so changing the member moves the journal's time. It holds
  // a pointer to the fixture, which therefore has to outlive the journal.
  Journal::Clock Clock() {
    return [this] { return now_; };
  }
  std::set<std::string> Files() const {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(folder_)) out.insert(e.path().filename().string());
    return out;
  }
  // A missing file reads as an empty string, just like an empty one; Files() tells the two apart.
  std::string Read(const std::string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Touch(const std::string& name) const { std::ofstream(folder_ / name) << "x\n"; }

  fs::path folder_;
  LocalMillis now_ = At(2026, 12, 16, 10, 18, 15, 123);
};

TEST_F(JournalTest, LinesCarryIsoTimeAndSourceAndReachDiskOnFlush) {
  Journal journal(Settings(), Clock());
  journal.Write("通信", "发 5E FF | 温湿度 读版本");
  // 15.123 s plus 1.001 s gives the 16.124 of the second line.
  now_ += 1001ms;
  // The line break must come out as a space, so that one entry stays one line in the file.
  journal.Write("日志", "两行\n合一");
  EXPECT_EQ(Read("tarnwick-2026-12-16.log"), "");
  EXPECT_TRUE(journal.Flush());
  EXPECT_EQ(Read("tarnwick-2026-12-16.log"),
            "2026-12-16T10:18:15.123 通信 发 5E FF | 温湿度 读版本\n"
            "2026-12-16T10:18:16.124 日志 两行 合一\n");
  EXPECT_FALSE(journal.TakeError());
}

TEST_F(JournalTest, NewDayStartsNewFileAtMidnight) {
  // One millisecond later the day, month and year all change.
  now_ = At(2026, 12, 31, 23, 59, 59, 999);
  Journal journal(Settings(), Clock());
  journal.Write("日志", "old year");
  now_ += 1ms;
  journal.Write("日志", "new year");
  // Flush is called just once, after both lines, yet each must be in the file of the day it was
  // written.
  journal.Flush();
  EXPECT_EQ(Files(), (std::set<std::string>{"tarnwick-2026-12-31.log", "tarnwick-2027-01-01.log"}));
  EXPECT_EQ(Read("tarnwick-2026-12-31.log"), "2026-12-31T23:59:59.999 日志 old year\n");
  EXPECT_EQ(Read("tarnwick-2027-01-01.log"), "2027-01-01T00:00:00.000 日志 new year\n");
}

TEST_F(JournalTest, FullFileIsContinuedInNumberedFilesAndAfterRestart) {
  // Each line is 24 + 1 + 6 + 1 + 10 + 1 = 43 bytes ("日志" is six bytes); two fit in 100.
  {
    // Nothing calls Flush in this block: the destructor has to bring the lines to disk. Five lines
    // at two per file give three files, the last holding one line.
    Journal journal(Settings(30, 100), Clock());
    for (int i = 0; i < 5; ++i) journal.Write("日志", "line " + std::to_string(i) + "....");
  }
  EXPECT_EQ(Files(), (std::set<std::string>{"tarnwick-2026-12-16.log", "tarnwick-2026-12-16-1.log",
                                            "tarnwick-2026-12-16-2.log"}));
  EXPECT_EQ(Read("tarnwick-2026-12-16-2.log"), "2026-12-16T10:18:15.123 日志 line 4....\n");
  // Started again the same day, the journal goes on in the day's last file.
  Journal again(Settings(30, 100), Clock());
  // The last file holds 43 bytes, so this line brings it to 86 and still fits in 100. The next
  // would make 129 and opens file 3.
  again.Write("日志", "line 5....");
  again.Flush();
  EXPECT_EQ(Files().size(), 3u);
  EXPECT_EQ(Read("tarnwick-2026-12-16-2.log"),
            "2026-12-16T10:18:15.123 日志 line 4....\n2026-12-16T10:18:15.123 日志 line 5....\n");
  again.Write("日志", "line 6....");
  again.Flush();
  EXPECT_TRUE(Files().contains("tarnwick-2026-12-16-3.log"));
}

TEST_F(JournalTest, OldFilesGoAtStartAndAtDayChangeOthersStay) {
  // Near misses that must survive the cleanup: month 13, no date at all, something after the
  // extension, and an explicit index of 0. An old date in the name is not enough to have a file
  // removed.
  const std::set<std::string> foreign{"notes.txt", "tarnwick-2026-13-01.log", "tarnwick-old.log",
                                      "tarnwick-2026-11-01.log.bak", "tarnwick-2026-11-01-0.log"};
  for (const std::string& name : foreign) Touch(name);
  Touch("tarnwick-2026-11-15.log");    // 31 days back: removed
  Touch("tarnwick-2026-11-15-2.log");  // removed with it
  Touch("tarnwick-2026-11-16.log");    // 30 days back: kept until tomorrow
  Touch("tarnwick-2026-12-15.log");
  // Construction alone performs the cleanup; the first check comes before anything is written.
  Journal journal(Settings(30), Clock());
  std::set<std::string> expected = foreign;
  expected.insert({"tarnwick-2026-11-16.log", "tarnwick-2026-12-15.log"});
  EXPECT_EQ(Files(), expected);

  // November 16 is now 31 days back, so the first write of the new day has to remove its file too.
  now_ = At(2026, 12, 17, 0, 0, 1);
  journal.Write("日志", "next day");
  journal.Flush();
  expected.erase("tarnwick-2026-11-16.log");
  expected.insert("tarnwick-2026-12-17.log");
  EXPECT_EQ(Files(), expected);
}

TEST_F(JournalTest, WriteErrorIsReportedOnceAndNothingIsLost) {
  const fs::path blocked = folder_ / "blocked";
  Touch("blocked");  // a file where the folder should be
  // The journal's folder would lie below a regular file, so it cannot be created until that file
  // is gone.
  Journal journal(JournalSettings{blocked / "journal", 30, 10'000'000}, Clock());
  journal.Write("日志", "first");
  EXPECT_FALSE(journal.Flush());
  const auto error = journal.TakeError();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->what, "日志文件夹无法创建");
  EXPECT_EQ(error->path, (blocked / "journal").string());
  EXPECT_FALSE(error->detail.empty());

  journal.Write("日志", "second");
  EXPECT_FALSE(journal.Flush());
  EXPECT_FALSE(journal.TakeError());  // once per outage

  // With the file out of the way the folder can be created. The waiting lines must then arrive in
  // order, ahead of the new one.
  fs::remove(blocked);
  journal.Write("日志", "third");
  EXPECT_TRUE(journal.Flush());
  std::ifstream in(blocked / "journal" / "tarnwick-2026-12-16.log");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(),
            "2026-12-16T10:18:15.123 日志 first\n2026-12-16T10:18:15.123 日志 second\n"
            "2026-12-16T10:18:15.123 日志 third\n");

  // A new outage after a recovery is news again.
  fs::remove_all(blocked);
  Touch("blocked");
  journal.Write("日志", "fourth");
  EXPECT_FALSE(journal.Flush());
  EXPECT_TRUE(journal.TakeError());
}

TEST_F(JournalTest, NoFolderIsAnErrorNotTheCurrentDirectory) {
  const fs::path before = fs::current_path();
  // Relative paths now resolve inside the test folder, so a file written to the current directory
  // would show up in Files().
  fs::current_path(folder_);
  Journal journal(JournalSettings{}, Clock());
  journal.Write("日志", "line");
  EXPECT_FALSE(journal.Flush());
  const auto error = journal.TakeError();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->what, "日志文件夹无法创建");
  EXPECT_TRUE(Files().empty());
  // The working directory belongs to the whole process and this folder is about to be deleted, so
  // later tests need the old one back.
  fs::current_path(before);
}

// Each line takes 24 + 1 + 6 + 1 + 1000 + 1 = 1033 bytes, so 3000 of them offer 3,099,000 bytes.
// That is below the 10,000,000 at which a file is full, so the first file's size shows how much
// was kept.
TEST_F(JournalTest, LinesWaitingForABrokenDiskAreBounded) {
  Touch("blocked");
  Journal journal(JournalSettings{folder_ / "blocked", 30, 10'000'000}, Clock());
  const std::string text(1000, 'x');
  for (int i = 0; i < 3000; ++i) {
    journal.Write("通信", text);
    journal.Flush();
  }
  fs::remove(folder_ / "blocked");
  EXPECT_TRUE(journal.Flush());
  const auto size = fs::file_size(folder_ / "blocked" / "tarnwick-2026-12-16.log");
  EXPECT_LE(size, Journal::kMaxPendingBytes);
  // The lower bound rules out a journal that meets the limit by throwing away nearly everything.
  EXPECT_GT(size, Journal::kMaxPendingBytes / 3);
}

// The index is compared only for valid names.
struct NameCase {
  const char* name;
  bool valid;
  int index;
};

class JournalFileNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(JournalFileNames, ParseOnlyTheJournalsOwnNames) {
  const auto parsed = ParseJournalFileName(GetParam().name);
  ASSERT_EQ(parsed.has_value(), GetParam().valid);
  // Rejected names have no parsed value to look at.
  if (!parsed) return;
  EXPECT_EQ(parsed->index, GetParam().index);
  // Formatting the parsed name must give the same text back, so each accepted name has a single
  // spelling.
  EXPECT_EQ(FormatJournalFileName(*parsed), GetParam().name);
}

// The first file of a day has no number and parses as index 0, so a written "-0" is refused as a
// second spelling. February 29 is accepted in 2024, a leap year, but not in 2026.
INSTANTIATE_TEST_SUITE_P(Names, JournalFileNames,
                         ::testing::Values(NameCase{"tarnwick-2026-12-16.log", true, 0},
                                           NameCase{"tarnwick-2026-12-16-1.log", true, 1},
                                           NameCase{"tarnwick-2024-02-29-12.log", true, 12},
                                           NameCase{"tarnwick-2026-02-29.log", false, 0},
                                           NameCase{"tarnwick-2026-12-16-0.log", false, 0},
                                           NameCase{"tarnwick-2026-12-16-.log", false, 0},
                                           NameCase{"tarnwick-2026-12-16.txt", false, 0},
                                           NameCase{"tarnwick-26-12-16.log", false, 0},
                                           NameCase{"other-2026-12-16.log", false, 0}));

}  // namespace
}  // namespace tarnwick

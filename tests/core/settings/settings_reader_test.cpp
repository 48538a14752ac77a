// The settings file: each kind of value taken, refused with its warning, or left at its default;
// values as QSettings writes them; and which file is read.
#include "settings/settings_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>

#include "settings/ini_value.h"
#include "settings/ipv4_address.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

std::string Hex(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const std::uint8_t b : bytes) {
    if (!out.empty()) out += ' ';
    out += kDigits[b >> 4];
    out += kDigits[b & 0xF];
  }
  return out;
}

// One setting's value as text, whatever its type.
std::string ValueOf(const ProgramSettings& s, Setting which) {
  switch (which) {
    case Setting::LinkReplyTimeout:
      return std::to_string(s.linkReplyTimeout.count());
    case Setting::UpgradeReplyTimeout:
      return std::to_string(s.upgradeReplyTimeout.count());
    case Setting::CheckFinalResult:
      return s.checkFinalResult ? "true" : "false";
    case Setting::UpgradeGuard:
      return Hex(s.guards.upgrade);
    case Setting::TestGuard:
      return Hex(s.guards.test);
    case Setting::SmokeServer:
      return s.smokeServer ? Ipv4Text(*s.smokeServer) : "none";
    case Setting::LevelServer:
      return s.levelServer ? Ipv4Text(*s.levelServer) : "none";
    case Setting::JournalFolder:
      return s.journalFolder;
    case Setting::JournalKeepDays:
      return std::to_string(s.journalKeepDays);
    case Setting::JournalMaxFileMb:
      return std::to_string(s.journalMaxFileMb);
    case Setting::RecordListMaxRows:
      return std::to_string(s.recordListMaxRows);
    case Setting::NbReplyQuiet:
      return std::to_string(s.nbReplyQuiet.count());
    case Setting::ProfileFolder:
    case Setting::UnitListFolder:
    case Setting::FirmwareFolder:
    case Setting::WorkbookFolder:
    case Setting::LogFolder: {
      const auto it = s.dialogFolders.find(which);
      return it == s.dialogFolders.end() ? "" : it->second;
    }
  }
  return {};
}

struct Case {
  const char* ini;
  Setting which;
  std::string value;    // the setting afterwards
  std::string warning;  // the one warning expected; empty: none
};

TEST(SettingsReader, EachValueIsTakenOrRefusedWithItsWarning) {
  const Case cases[] = {
      // Absent: the table's defaults, silently.
      {"", Setting::LinkReplyTimeout, "3000", ""},
      {"", Setting::UpgradeReplyTimeout, "10000", ""},
      {"", Setting::CheckFinalResult, "true", ""},
      {"", Setting::UpgradeGuard, "A5 5A", ""},
      {"", Setting::TestGuard, "54 45 53 54", ""},
      {"", Setting::SmokeServer, "none", ""},
      {"", Setting::JournalFolder, "", ""},
      {"", Setting::JournalKeepDays, "30", ""},
      {"", Setting::JournalMaxFileMb, "10", ""},
      // Reply limits: both ends taken, one past either end refused.
      {"[Link]\nreply_timeout_ms=500\n", Setting::LinkReplyTimeout, "500", ""},
      {"[Upgrade]\nreply_timeout_ms=600000\n", Setting::UpgradeReplyTimeout, "600000", ""},
      {"[Link]\nreply_timeout_ms=499\n", Setting::LinkReplyTimeout, "3000",
       ">设置Link/reply_timeout_ms的值\"499\"无效,使用默认值3000(允许500~600000毫秒)"},
      {"[Upgrade]\nreply_timeout_ms=600001\n", Setting::UpgradeReplyTimeout, "10000",
       ">设置Upgrade/reply_timeout_ms的值\"600001\"无效,使用默认值10000(允许500~600000毫秒)"},
      {"[Link]\nreply_timeout_ms=3s\n", Setting::LinkReplyTimeout, "3000",
       ">设置Link/reply_timeout_ms的值\"3s\"无效,使用默认值3000(允许500~600000毫秒)"},
      {"[Link]\nreply_timeout_ms=\n", Setting::LinkReplyTimeout, "3000",
       ">设置Link/reply_timeout_ms的值\"\"无效,使用默认值3000(允许500~600000毫秒)"},
      {"[Link]\nreply_timeout_ms=-5\n", Setting::LinkReplyTimeout, "3000",
       ">设置Link/reply_timeout_ms的值\"-5\"无效,使用默认值3000(允许500~600000毫秒)"},
      // Blanks, a comment after the value, other letter case.
      {"[Link]\nreply_timeout_ms =  4000  ; four seconds\n", Setting::LinkReplyTimeout, "4000", ""},
      {"[link]\nREPLY_TIMEOUT_MS=4500\n", Setting::LinkReplyTimeout, "4500", ""},
      // A key given twice: the later one.
      {"[Link]\nreply_timeout_ms=4000\nreply_timeout_ms=5000\n", Setting::LinkReplyTimeout, "5000",
       ""},
      // Switches.
      {"[Upgrade]\ncheck_final_result=false\n", Setting::CheckFinalResult, "false", ""},
      {"[Upgrade]\ncheck_final_result=Off\n", Setting::CheckFinalResult, "false", ""},
      {"[Upgrade]\ncheck_final_result=1\n", Setting::CheckFinalResult, "true", ""},
      {"[Upgrade]\ncheck_final_result=maybe\n", Setting::CheckFinalResult, "true",
       ">设置Upgrade/check_final_result的值\"maybe\"无效,使用默认值true(允许true或false)"},
      // Guards: taken in each written form; a refused one is named without any value.
      {"[guards]\nupgrade=0xbeef\n", Setting::UpgradeGuard, "BE EF", ""},
      {"[guards]\nupgrade=be ef\n", Setting::UpgradeGuard, "BE EF", ""},
      {"[guards]\ntest=WXYZ\n", Setting::TestGuard, "57 58 59 5A", ""},
      {"[guards]\nupgrade=12345\n", Setting::UpgradeGuard, "A5 5A",
       ">设置guards/upgrade的值无效,使用默认值"},
      {"[guards]\ntest=wxyz\n", Setting::TestGuard, "54 45 53 54",
       ">设置guards/test的值无效,使用默认值"},
      // Server addresses; a blank one is none.
      {"[nb]\nsmoke_server=192.168.0.1\n", Setting::SmokeServer, "192.168.0.1", ""},
      {"[nb]\nlevel_server=\n", Setting::LevelServer, "none", ""},
      {"[nb]\nlevel_server=10.1.2.256\n", Setting::LevelServer, "none",
       ">设置nb/level_server的值\"10.1.2.256\"无效,使用默认值0.0.0.0"},
      {"[nb]\nsmoke_server=example.org\n", Setting::SmokeServer, "none",
       ">设置nb/smoke_server的值\"example.org\"无效,使用默认值0.0.0.0"},
      // The journal.
      {"[Journal]\nkeep_days=3650\n", Setting::JournalKeepDays, "3650", ""},
      {"[Journal]\nkeep_days=0\n", Setting::JournalKeepDays, "30",
       ">设置Journal/keep_days的值\"0\"无效,使用默认值30(允许1~3650)"},
      {"[Journal]\nmax_file_mb=1.5\n", Setting::JournalMaxFileMb, "10",
       ">设置Journal/max_file_mb的值\"1.5\"无效,使用默认值10(允许1~1024)"},
      {"[Journal]\nfolder=/srv/journal\n", Setting::JournalFolder, "/srv/journal", ""},
      // The record lists.
      {"", Setting::RecordListMaxRows, "100000", ""},
      {"[Records]\nmax_rows=500\n", Setting::RecordListMaxRows, "500", ""},
      {"[Records]\nmax_rows=99\n", Setting::RecordListMaxRows, "100000",
       ">设置Records/max_rows的值\"99\"无效,使用默认值100000(允许100~10000000)"},
      // The quiet that closes an NB reply: 300 is the plain rule, more is refused.
      {"", Setting::NbReplyQuiet, "50", ""},
      {"[Upgrade]\nnb_reply_quiet_ms=300\n", Setting::NbReplyQuiet, "300", ""},
      {"[Upgrade]\nnb_reply_quiet_ms=301\n", Setting::NbReplyQuiet, "50",
       ">设置Upgrade/nb_reply_quiet_ms的值\"301\"无效,使用默认值50(允许20~300毫秒)"},
      // The file dialogs' folders, each under its own key; quotes keep blanks at the ends.
      {"", Setting::ProfileFolder, "", ""},
      {"[Folders]\nfirmware=/srv/固件\n", Setting::FirmwareFolder, "/srv/固件", ""},
      {"[Folders]\nfirmware=/srv/固件\n", Setting::WorkbookFolder, "", ""},
      {"[folders]\nLOG=\" /srv/logs \"\n", Setting::LogFolder, " /srv/logs ", ""},
      // As QSettings writes them: quoted with blanks kept, escapes, a doubled leading @.
      {"[nb]\nsmoke_server=\" 10.1.2.3 \"\n", Setting::SmokeServer, "10.1.2.3", ""},
      {"[Journal]\nfolder=\"/srv/日志, a;b \\\"q\\\" \\\\x\"\n", Setting::JournalFolder,
       "/srv/日志, a;b \"q\" \\x", ""},
      {"[guards]\ntest=@@TEST\n", Setting::TestGuard, "54 45 53 54",
       ">设置guards/test的值无效,使用默认值"},
      // What the program does not know is passed over.
      {"[Link]\nreply_timeout=1\n[Other]\nreply_timeout_ms=1\nno equals sign\n",
       Setting::LinkReplyTimeout, "3000", ""},
  };
  for (const Case& c : cases) {
    const SettingsRead read = ReadSettingsText(c.ini);
    EXPECT_EQ(ValueOf(read.settings, c.which), c.value) << c.ini;
    if (c.warning.empty()) {
      EXPECT_TRUE(read.warnings.empty()) << c.ini << read.warnings.front().Text();
    } else {
      ASSERT_EQ(read.warnings.size(), 1u) << c.ini;
      EXPECT_EQ(read.warnings.front().Text(), c.warning);
    }
  }
}

TEST(SettingsReader, ARefusedGuardIsNeverShown) {
  const SettingsRead read = ReadSettingsText("[guards]\nupgrade=QQQQ\ntest=abcd\n");
  ASSERT_EQ(read.warnings.size(), 2u);
  for (const CoreMessage& warning : read.warnings) {
    for (const char* secret : {"QQQQ", "abcd", "A55A", "A5 5A", "TEST"}) {
      EXPECT_EQ(warning.Text().find(secret), std::string::npos) << warning.Text();
    }
  }
}

// A value can be megabytes long or hold control characters; the warning shows a readable part of
// it, on one line.
TEST(SettingsReader, AnOutsizedOrControlValueGivesAShortOneLineWarning) {
  const std::string values[] = {std::string(2u << 20, '9'), "12\\x00\\n34", "\\x01\\x0a"};
  for (const std::string& value : values) {
    const SettingsRead read = ReadSettingsText("[link]\nreply_timeout_ms=" + value + "\n");
    ASSERT_EQ(read.warnings.size(), 1u) << value.size();
    const std::string text = read.warnings.front().Text();
    EXPECT_LT(text.size(), 200u);
    EXPECT_EQ(text.find_first_of(std::string("\0\n\r\x01", 4)), std::string::npos) << text;
  }
}

TEST(SettingsReader, QSettingsEscapesAreUndone) {
  const std::pair<const char*, const char*> cases[] = {
      {"plain", "plain"},
      {"\" both ends \"", " both ends "},
      {"\"a\\\"b\\\\c\"", "a\"b\\c"},
      {"\"tab\\there\"", "tab\there"},
      {"\\x4e2d", "中"},
      {"\\101", "A"},
      {"@@at", "@at"},
      {"@one", "@one"},
      {"ends in \\", "ends in \\"},
  };
  for (const auto& [raw, text] : cases) EXPECT_EQ(IniValueText(raw), text) << raw;
}

// What stands at a settings path in a case.
enum class Entry { None, File, Pipe, Folder, Dangling };

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tarnwick-settings-test-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    if (old) oldRoot_ = old;
    ::setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
  }
  void TearDown() override {
    if (oldRoot_) {
      ::setenv("XDG_CONFIG_HOME", oldRoot_->c_str(), 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
    fs::remove_all(root_);
  }

  static bool Make(const fs::path& path, Entry entry, const std::string& text) {
    fs::create_directories(path.parent_path());
    switch (entry) {
      case Entry::None:
        return true;
      case Entry::File:
        return static_cast<bool>(std::ofstream(path) << text);
      case Entry::Pipe:
        return ::mkfifo(path.c_str(), 0600) == 0;
      case Entry::Folder:
        return fs::create_directories(path);
      case Entry::Dangling:
        return ::symlink("/nonexistent/tarnwick.ini", path.c_str()) == 0;
    }
    return false;
  }

  fs::path root_;
  std::optional<std::string> oldRoot_;
};

TEST_F(SettingsFileTest, TheNewFileWinsAndOnlyARegularFileIsRead) {
  struct FileCase {
    const char* name;
    Entry current;  // ~/.config/tarnwick/tarnwick.ini
    Entry old;      // ~/.config/Tarnwick/tarnwick.ini
    const char* read;
    SettingsSource source;
    const char* guard;  // the upgrade guard read
  };
  const FileCase cases[] = {
      {"none", Entry::None, Entry::None, "tarnwick", SettingsSource::Missing, "A5 5A"},
      {"current", Entry::File, Entry::None, "tarnwick", SettingsSource::Read, "12 34"},
      {"old only", Entry::None, Entry::File, "Tarnwick", SettingsSource::Read, "56 78"},
      {"both", Entry::File, Entry::File, "tarnwick", SettingsSource::Read, "12 34"},
      {"pipe over old", Entry::Pipe, Entry::File, "tarnwick", SettingsSource::Unusable, "A5 5A"},
      {"old is a pipe", Entry::None, Entry::Pipe, "Tarnwick", SettingsSource::Unusable, "A5 5A"},
      {"folder", Entry::Folder, Entry::None, "tarnwick", SettingsSource::Unusable, "A5 5A"},
      {"dangling link", Entry::Dangling, Entry::File, "tarnwick", SettingsSource::Unreadable,
       "A5 5A"},
  };
  for (const FileCase& c : cases) {
    fs::remove_all(root_ / "tarnwick");
    fs::remove_all(root_ / "Tarnwick");
    ASSERT_TRUE(Make(root_ / "tarnwick/tarnwick.ini", c.current, "[guards]\nupgrade=1234\n"));
    ASSERT_TRUE(Make(root_ / "Tarnwick/tarnwick.ini", c.old, "[guards]\nupgrade=5678\n"));
    const SettingsFile file = FindSettingsFile();
    EXPECT_EQ(file.path, (root_ / c.read / "tarnwick.ini").string()) << c.name;
    // Returns at once, whatever is there; a pipe would block a reader for ever.
    const SettingsRead read = ReadSettingsFile(file);
    EXPECT_EQ(read.source, c.source) << c.name;
    EXPECT_EQ(Hex(read.settings.guards.upgrade), c.guard) << c.name;
    if (c.source == SettingsSource::Unusable) {
      ASSERT_EQ(read.warnings.size(), 1u) << c.name;
      EXPECT_EQ(read.warnings.front().Text(),
                ">设置文件" + file.path + "不是普通文件,已忽略,使用默认设置!");
    } else {
      EXPECT_TRUE(read.warnings.empty()) << c.name;
    }
  }
}

TEST_F(SettingsFileTest, AFileAboveTheLimitIsNotReadAndSaysSo) {
  const fs::path path = root_ / "tarnwick.ini";
  const std::string guard = "[guards]\nupgrade=1234\n";
  // A comment pads the file to exactly the limit: still read.
  const std::string padded =
      guard + "#" + std::string(kMaxSettingsFileBytes - guard.size() - 2, 'x') + "\n";
  ASSERT_EQ(padded.size(), kMaxSettingsFileBytes);
  std::ofstream(path, std::ios::binary) << padded;
  const SettingsRead atLimit = ReadSettingsFile(SettingsFileAt(path.string()));
  EXPECT_EQ(atLimit.source, SettingsSource::Read);
  EXPECT_EQ(Hex(atLimit.settings.guards.upgrade), "12 34");

  // A long invalid value is not read, let alone echoed.
  std::ofstream(path, std::ios::binary)
      << guard << "[Link]\nreply_timeout_ms=" << std::string(2u << 20, '9') << "\n";
  const SettingsRead over = ReadSettingsFile(SettingsFileAt(path.string()));
  EXPECT_EQ(over.source, SettingsSource::Unusable);
  EXPECT_EQ(Hex(over.settings.guards.upgrade), "A5 5A");
  ASSERT_EQ(over.warnings.size(), 1u);
  EXPECT_EQ(over.warnings.front().Text(),
            ">设置文件" + path.string() + "超过1 MB,已忽略,使用默认设置!");
}

TEST_F(SettingsFileTest, NoHomeMeansNothingToRead) {
  ::unsetenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  const std::string oldHome = home ? home : "";
  ::unsetenv("HOME");
  const SettingsFile file = FindSettingsFile();
  if (!oldHome.empty()) ::setenv("HOME", oldHome.c_str(), 1);
  EXPECT_TRUE(file.path.empty());
  EXPECT_EQ(ReadSettingsFile(file).source, SettingsSource::Missing);
}

}  // namespace
}  // namespace tarnwick

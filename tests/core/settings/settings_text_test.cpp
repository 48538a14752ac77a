// The settings text: each kind of value taken, refused with its warning, or left at its default;
// values as QSettings writes them; and the INI syntax the reader takes (on Windows read by the
// program's own stand-in for inih, so the same table runs against both).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "settings/ini_value.h"
#include "settings/ipv4_address.h"
#include "settings/settings_reader.h"
#include "settings_test_support.h"

namespace tarnwick {
namespace {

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
    case Setting::ResultsServer:
      return s.resultsServer;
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
      // The results server's connection string is taken as it reads, blanks at the ends aside.
      {"", Setting::ResultsServer, "", ""},
      {"[Results]\nserver= host=db.line port=5432 dbname=results user=station \n",
       Setting::ResultsServer, "host=db.line port=5432 dbname=results user=station", ""},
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

// The INI syntax around a value: comments, separators, spaces, sections, a byte-order mark, line
// ends, lines that are not settings.
TEST(SettingsReader, IniSyntax) {
  struct SyntaxCase {
    const char* name;
    std::string ini;
    long long timeout;  // the link's reply timeout afterwards
  };
  const long long unset = ReadSettingsText("").settings.linkReplyTimeout.count();
  const SyntaxCase cases[] = {
      {"plain", "[Link]\nreply_timeout_ms=1234\n", 1234},
      {"colon", "[Link]\nreply_timeout_ms: 1234\n", 1234},
      {"spaces", "[Link]\n  reply_timeout_ms  =  1234  \n", 1234},
      {"inline comment", "[Link]\nreply_timeout_ms=1234 ; ms\n", 1234},
      {"semicolon without space", "[Link]\nreply_timeout_ms=1234;ms\n", unset},
      {"comment lines", "; one\n# two\n[Link]\n; three\nreply_timeout_ms=1234\n", 1234},
      {"byte-order mark", "\xEF\xBB\xBF[Link]\nreply_timeout_ms=1234\n", 1234},
      {"CRLF", "[Link]\r\nreply_timeout_ms=1234\r\n", 1234},
      {"no last newline", "[Link]\nreply_timeout_ms=1234", 1234},
      {"bad line before", "[Link]\nnot a setting\nreply_timeout_ms=1234\n", 1234},
      {"case of section and key", "[LINK]\nREPLY_TIMEOUT_MS=1234\n", 1234},
      {"section in spaces", "  [Link]  \nreply_timeout_ms=1234\n", 1234},
      {"other section", "[Upgrade]\nreply_timeout_ms=1234\n", unset},
      {"no section", "reply_timeout_ms=1234\n", unset},
      {"unclosed section", "[Link\nreply_timeout_ms=1234\n", unset},
      {"next section", "[Link]\n[Other]\nreply_timeout_ms=1234\n", unset},
  };
  for (const SyntaxCase& c : cases) {
    EXPECT_EQ(ReadSettingsText(c.ini).settings.linkReplyTimeout.count(), c.timeout) << c.name;
  }
}

}  // namespace
}  // namespace tarnwick

// Writing one setting: the key's line set where it is or added to its section, everything else
// kept; every value read back whole; the file replaced only when it was read.
#include "settings/settings_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "settings/settings_reader.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

// Checks setting edits at two levels. The text tests pass a string through WithSetting, compare
// the result or parse it back with ReadSettingsText, and touch no disk. The store tests each get a
// fresh temporary folder, take a SettingsFile from SettingsFileAt, hand it to StoreSetting and
// then compare the raw bytes on disk. Writer and reader are tested as a pair, so a change to the
// quoting or the line limit in one has to be matched in the other.
const SettingSpec& kFirmware = SpecOf(Setting::FirmwareFolder);

// One edit as whole texts. The name is printed when a check fails, since the loop runs every row
// in one test.
struct EditCase {
  const char* name;
  const char* before;
  const char* after;  // with firmware=/srv/bin set
};

TEST(SettingsWriter, SetsTheKeyAndKeepsEveryOtherLine) {
  const EditCase cases[] = {
      {"empty file", "", "[Folders]\nfirmware=/srv/bin\n"},
      {"other sections, comments kept",
       "; written by hand\n[Link]\nreply_timeout_ms=4000 ; four seconds\n",
       "; written by hand\n[Link]\nreply_timeout_ms=4000 ; four seconds\n\n[Folders]\n"
       "firmware=/srv/bin\n"},
      {"no final line end", "[Link]\nreply_timeout_ms=4000",
       "[Link]\nreply_timeout_ms=4000\n\n[Folders]\nfirmware=/srv/bin\n"},
      {"replaced in place, other letter case",
       "[folders]\nlog=/l\nFIRMWARE = /old ; old\nprofile=/p\n[Link]\nreply_timeout_ms=4000\n",
       "[folders]\nlog=/l\nfirmware=/srv/bin\nprofile=/p\n[Link]\nreply_timeout_ms=4000\n"},
      {"added after the section's last key, before the next section's comment",
       "[Folders]\nlog=/l\n\n; the link\n[Link]\nreply_timeout_ms=4000\n",
       "[Folders]\nlog=/l\nfirmware=/srv/bin\n\n; the link\n[Link]\nreply_timeout_ms=4000\n"},
      {"same name in another section untouched", "[Other]\nfirmware=/x\n",
       "[Other]\nfirmware=/x\n\n[Folders]\nfirmware=/srv/bin\n"},
      {"given twice: both lines", "[Folders]\nfirmware=/a\n[Folders]\nfirmware:/b\n",
       "[Folders]\nfirmware=/srv/bin\n[Folders]\nfirmware=/srv/bin\n"},
      {"an indented line continues the value before it", "[Folders]\nlog=/l\n  firmware=/x\n",
       "[Folders]\nlog=/l\n  firmware=/x\nfirmware=/srv/bin\n"},
      {"the replaced value's continuation goes", "[Folders]\nfirmware=/a\n  /b\nlog=/l\n",
       "[Folders]\nfirmware=/srv/bin\nlog=/l\n"},
      {"Windows line ends", "[Folders]\r\nlog=/l\r\n",
       "[Folders]\r\nlog=/l\r\nfirmware=/srv/bin\r\n"},
      {"byte-order mark", "\xEF\xBB\xBF[Folders]\nfirmware=/a\n",
       "\xEF\xBB\xBF[Folders]\nfirmware=/srv/bin\n"},
      {"header is the section's last line", "[Folders]", "[Folders]\nfirmware=/srv/bin\n"},
  };
  for (const EditCase& c : cases) {
    // Exact bytes are compared because the reader would not show a lost comment, a missing blank
    // line or a changed line end.
    EXPECT_EQ(WithSetting(c.before, kFirmware, "/srv/bin"), c.after) << c.name;
    // The reader agrees, and nothing else it reads changed.
    const SettingsRead before = ReadSettingsText(c.before);
    const SettingsRead after = ReadSettingsText(c.after);
    EXPECT_EQ(after.settings.dialogFolders.at(Setting::FirmwareFolder), "/srv/bin") << c.name;
    // Compared with the value read before the edit, not with 4000, because some rows have no
    // timeout line.
    EXPECT_EQ(after.settings.linkReplyTimeout, before.settings.linkReplyTimeout) << c.name;
  }
}

TEST(SettingsWriter, EveryFolderNameReadsBackWhole) {
  // The control character and the 7 are separate literals because a hex escape takes every hex
  // digit that follows: joined, they would be the single character 0x17.
  const std::string values[] = {
      "/home/张工/固件",
      " blank at both ends ",
      "/a ;not a comment; b",
      "/q\"uo\"te",
      "C:\\Users\\x\\",
      "@at the start",
      "@@two",
      "/new\nline\tand tab\x01",
      "/digits after a control \x01"
      "7",
      "#hash and [brackets] = and : too",
  };
  for (const std::string& value : values) {
    // The timeout line stands ahead of the new section, so the checks below also show that an
    // awkward value leaves its neighbour readable.
    const std::string text = WithSetting("[Link]\nreply_timeout_ms=4000\n", kFirmware, value);
    const SettingsRead read = ReadSettingsText(text);
    // Asserted first, since at() throws on a missing key and the failure would then not print the
    // text.
    ASSERT_EQ(read.settings.dialogFolders.count(Setting::FirmwareFolder), 1u) << text;
    EXPECT_EQ(read.settings.dialogFolders.at(Setting::FirmwareFolder), value) << text;
    EXPECT_EQ(read.settings.linkReplyTimeout.count(), 4000) << text;
    EXPECT_TRUE(read.warnings.empty()) << text;
  }
}

TEST(SettingsWriter, ALineLongerThanTheReaderTakesIsRefused) {
  // The reader cuts a line at 198 bytes: "firmware=" and 189 bytes fit, one more does not.
  const std::string fits(198 - 9, 'x');
  EXPECT_TRUE(SettingLineFits(kFirmware, fits));
  EXPECT_FALSE(SettingLineFits(kFirmware, fits + "x"));
  // The longest accepted value also goes through the reader, which ties the writer's limit to the
  // real cut: 9 + 189 = 198 bytes come back whole.
  const SettingsRead read = ReadSettingsText(WithSetting("", kFirmware, fits));
  EXPECT_EQ(read.settings.dialogFolders.at(Setting::FirmwareFolder), fits);
}

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X's in place.
    char tmpl[] = "/tmp/tarnwick-settings-writer-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    root_ = tmpl;
  }
  void TearDown() override {
    // Listing and deleting the folder's entries needs the owner's rights on it; add leaves the
    // other mode bits alone.
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(root_);
  }

  // Binary mode keeps line ends as stored. A file that cannot be opened gives an empty string, the
  // same as an empty file.
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path root_;
};

TEST_F(SettingsStoreTest, CreatesTheFileAndItsFolder) {
  // Two folder levels are missing here, so creating just the last one would not be enough.
  const fs::path path = root_ / "new/tarnwick/tarnwick.ini";
  ASSERT_TRUE(StoreSetting(SettingsFileAt(path.string()), Setting::LogFolder, "/srv/log").ok());
  EXPECT_EQ(Read(path), "[Folders]\nlog=/srv/log\n");
  EXPECT_EQ(fs::directory_iterator(path.parent_path())->path(), path);  // no temporary left
}

// Found missing, written since: what is there now is kept.
TEST_F(SettingsStoreTest, KeepsWhatIsThereNotWhatWasFound) {
  const fs::path path = root_ / "tarnwick.ini";
  const SettingsFile found = SettingsFileAt(path.string());
  ASSERT_FALSE(found.exists);
  // The unnamed stream closes at the end of this statement, so the bytes are in the file before
  // StoreSetting runs. The found value still says the file does not exist.
  std::ofstream(path, std::ios::binary) << "[Link]\nreply_timeout_ms=4000\n";
  ASSERT_TRUE(StoreSetting(found, Setting::LogFolder, "/l").ok());
  EXPECT_EQ(Read(path), "[Link]\nreply_timeout_ms=4000\n\n[Folders]\nlog=/l\n");
}

// The link and its target lie in different folders. Renaming a new file over the link's own path
// would leave a plain file there and the target unchanged, which the checks on both paths would
// catch.
TEST_F(SettingsStoreTest, KeepsTheRestOfTheFileItsModeAndALinkToIt) {
  const fs::path real = root_ / "dotfiles/tarnwick.ini";
  const fs::path link = root_ / "tarnwick.ini";
  fs::create_directories(real.parent_path());
  const std::string text = "# mine\n[guards]\nupgrade=BEEF\n";
  std::ofstream(real, std::ios::binary) << text;
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(real, link);

  ASSERT_TRUE(StoreSetting(SettingsFileAt(link.string()), Setting::ProfileFolder, "/p").ok());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Read(real), text + "\n[Folders]\nprofile=/p\n");
  // Masked to the permission bits and compared exactly, so a replacement file created with wider
  // default rights fails.
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

// Each refusal must both report failure and leave the target as it was: a folder, a file one byte
// over the size limit, a value too long for its line, and a file without read permission.
TEST_F(SettingsStoreTest, LeavesAFileItCannotReadAsItIs) {
  const fs::path folder = root_ / "folder.ini";
  fs::create_directories(folder);
  EXPECT_FALSE(StoreSetting(SettingsFileAt(folder.string()), Setting::LogFolder, "/l").ok());
  EXPECT_TRUE(fs::is_directory(folder));

  const fs::path large = root_ / "large.ini";
  const std::string big(kMaxSettingsFileBytes + 1, '#');
  std::ofstream(large, std::ios::binary) << big;
  EXPECT_FALSE(StoreSetting(SettingsFileAt(large.string()), Setting::LogFolder, "/l").ok());
  EXPECT_EQ(Read(large), big);

  const fs::path path = root_ / "tarnwick.ini";
  std::ofstream(path, std::ios::binary) << "[Folders]\nlog=/old\n";
  // The file itself is fine here; the value is not: "log=" and 300 bytes make 304, over the 198
  // the reader takes.
  EXPECT_FALSE(
      StoreSetting(SettingsFileAt(path.string()), Setting::LogFolder, std::string(300, 'x')).ok());
  EXPECT_EQ(Read(path), "[Folders]\nlog=/old\n");

  if (::geteuid() != 0) {  // root reads any file
    fs::permissions(path, fs::perms::none);
    EXPECT_FALSE(StoreSetting(SettingsFileAt(path.string()), Setting::LogFolder, "/l").ok());
    // Read access has to come back before the comparison, or Read would return an empty string.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Read(path), "[Folders]\nlog=/old\n");
  }
}

}  // namespace
}  // namespace tarnwick

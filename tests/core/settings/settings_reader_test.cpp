// The settings file: which file is read (values in settings_text_test.cpp).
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

#include "settings_test_support.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

// What stands at a settings path in a case.
enum class Entry { None, File, Pipe, Folder, Dangling };

// Each test gets a fresh folder, and XDG_CONFIG_HOME points at it so that FindSettingsFile looks
// there and not in the user's own configuration. The variable belongs to the whole process, so
// TearDown puts it back for the tests that follow.
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X's in place.
    char tmpl[] = "/tmp/tarnwick-settings-test-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied before setenv below, which may invalidate the pointer getenv returned.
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

  // Puts the entry at the path and tells whether that worked. The parent folder is made even for
  // None, so that case has the folder without the file.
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
        // True only when the folder is newly made, so nothing may stand at the path beforehand.
        return fs::create_directories(path);
      case Entry::Dangling:
        return ::symlink("/nonexistent/tarnwick.ini", path.c_str()) == 0;
    }
    return false;
  }

  fs::path root_;
  // Empty when the variable was unset, which TearDown must tell apart from set to an empty string.
  std::optional<std::string> oldRoot_;
};

TEST_F(SettingsFileTest, TheNewFileWinsAndOnlyARegularFileIsRead) {
  struct FileCase {
    const char* name;
    Entry current;  // ~/.config/tarnwick/tarnwick.ini
    Entry old;      // ~/.config/Tarnwick/tarnwick.ini
    // The folder under root_ whose tarnwick.ini must be chosen; with neither file there, it is
    // still the new one.
    const char* read;
    SettingsSource source;
    const char* guard;  // the upgrade guard read
  };
  // The old path counts only when nothing at all stands at the new one: a pipe or a dangling link
  // there gives the default guard A5 5A, not the old file's 56 78.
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
    // The cases share root_; an entry left by the one before would make mkfifo, symlink or the
    // folder's creation fail.
    fs::remove_all(root_ / "tarnwick");
    fs::remove_all(root_ / "Tarnwick");
    // Different guards show which file was read: 12 34 the new, 56 78 the old, A5 5A neither.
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
  // The 2 taken off above is for the # and the last newline; the guard's 22 bytes leave the limit
  // less 24 for the x's.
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
  // The file's valid guard 1234 is dropped too: above the limit nothing is taken, and the bad
  // timeout adds no second warning.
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
  // TearDown restores only XDG_CONFIG_HOME, so HOME is put back here, right after the one call
  // that must not see it.
  if (!oldHome.empty()) ::setenv("HOME", oldHome.c_str(), 1);
  EXPECT_TRUE(file.path.empty());
  EXPECT_EQ(ReadSettingsFile(file).source, SettingsSource::Missing);
}

}  // namespace
}  // namespace tarnwick

/*
 * Checks where the results file goes by default and how the folders above it are made. The path
 * tests set the environment through a scoped helper that puts the old values back, so the cases do
 * not affect each other or later tests. The folder tests work inside a temporary folder and read
 * modes and error codes straight from the system.
 */
#include "results/data_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <optional>
#include <string>

#include "core/results/results_test_support.h"

namespace tarnwick {
namespace {

// Sets (or, given nullptr, removes) one environment variable for a test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    // The 1 lets setenv replace a value that is already there.
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  // Just the pointer is kept, so the name must outlive the object; string literals do.
  const char* name_;
  // Empty optional means the variable was not set, which differs from set to "" and decides
  // between unsetenv and setenv at the end.
  std::optional<std::string> old_;
};

TEST(DataFolderTest, DefaultPathFollowsXdgThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    std::string path;
  };
  for (const Case& c : {
           Case{"/data", "/home/li", "/data/tarnwick/results.sqlite"},
           Case{"relative/data", "/home/li", "/home/li/.local/share/tarnwick/results.sqlite"},
           Case{"", "/home/li", "/home/li/.local/share/tarnwick/results.sqlite"},
           Case{nullptr, "/home/li", "/home/li/.local/share/tarnwick/results.sqlite"},
           Case{nullptr, nullptr, ""},
       }) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(DefaultResultsPath(), c.path) << (c.xdg ? c.xdg : "(unset)");
  }
}

TEST(DataFolderTest, CreatesMissingFoldersPrivateAndLeavesExistingOnes) {
  test::TempFolder root;
  ASSERT_FALSE(root.Path().empty());
  ::chmod(root.Path().c_str(), 0755);
  const std::string deep = root.File("a/b/c/");
  ASSERT_EQ(CreatePrivateFolders(deep), 0);
  for (const char* folder : {"a", "a/b", "a/b/c"}) {
    struct stat info {};
    ASSERT_EQ(::stat(root.File(folder).c_str(), &info), 0) << folder;
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
  }
  struct stat info {};
  ASSERT_EQ(::stat(root.Path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0755u);  // an existing folder keeps its mode
  // Folders that all exist already count as success.
  EXPECT_EQ(CreatePrivateFolders(deep), 0);
}

TEST(DataFolderTest, AFileInTheWayIsAnError) {
  test::TempFolder root;
  ASSERT_FALSE(root.Path().empty());
  std::ofstream(root.File("file")) << "x";
  // The file is the last part of the path here and a middle part below; both give ENOTDIR.
  EXPECT_EQ(CreatePrivateFolders(root.File("file")), ENOTDIR);
  EXPECT_EQ(CreatePrivateFolders(root.File("file/below")), ENOTDIR);
}

}  // namespace
}  // namespace tarnwick

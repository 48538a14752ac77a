// Reading a whole outside file: only a regular file within the caller's limit is read, and
// whatever else stands at the path is refused at once with what it is.
#include "base/outside_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "ends_within.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Each test gets a fresh directory of its own, so the nodes it makes there, such as FIFOs and
// links, cannot clash with those of another test or a parallel run.
class OutsideFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X in place, so it needs a writable buffer, and `dir_` can only be
    // taken from `pattern` after the call.
    std::string pattern = fs::temp_directory_path() / "tarnwick-outside-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  // remove_all removes a symbolic link itself and does not follow it, so the link to /dev/null
  // costs only the link.
  void TearDown() override { fs::remove_all(dir_); }

  // The temporary stream is closed at the end of its statement, so the bytes are in the file
  // before the path is returned. Opening truncates, so a name used again holds only the new text.
  fs::path File(const char* name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return dir_ / name;
  }

  fs::path dir_;
};

TEST_F(OutsideFileTest, ARegularFileIsReadWholeUpToItsLimit) {
  struct Case {
    std::string text;
    std::size_t limit;
  };
  // The limit is inclusive: 3 bytes pass with limit 3. The text with a NUL is built with its
  // length, because a plain literal would end after "a".
  const Case cases[] = {
      {"", 10}, {"abc", 3}, {std::string("a\0b\n", 4), 100}, {std::string(70000, 'x'), 70000}};
  for (const Case& c : cases) {
    const fs::path path = File("file", c.text);
    const auto read = ReadOutsideFile(path, c.limit);
    ASSERT_TRUE(read.ok()) << read.error().reason;
    EXPECT_EQ(read.value(), c.text);
  }
  // Through a link: the file it leads to.
  fs::create_symlink(dir_ / "file", dir_ / "link");
  // "file" still holds the last case of the loop, hence 70000 bytes.
  const auto linked = ReadOutsideFile(dir_ / "link", 70000);
  ASSERT_TRUE(linked.ok());
  EXPECT_EQ(linked.value().size(), 70000u);
}

TEST_F(OutsideFileTest, AFileAboveTheLimitIsRefusedWithTheLimit) {
  const fs::path path = File("big", std::string(1025, 'x'));
  // One byte over the limit is the smallest file that must be refused.
  const auto read = ReadOutsideFile(path, 1024);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error().problem, OutsideFileProblem::TooLarge);
  EXPECT_EQ(read.error().limit, 1024u);
  EXPECT_NE(read.error().reason.find("1024"), std::string::npos) << read.error().reason;
}

TEST_F(OutsideFileTest, WhatIsNotARegularFileIsRefusedAtOnceAndNamed) {
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  fs::create_directory(dir_ / "folder");
  fs::create_symlink(dir_ / "fifo", dir_ / "to-fifo");
  fs::create_symlink("/dev/null", dir_ / "to-null");
  struct Case {
    fs::path path;
    FileNodeKind found;
    const char* named;
  };
  const Case cases[] = {
      {dir_ / "fifo", FileNodeKind::Fifo, "a FIFO"},
      {dir_ / "to-fifo", FileNodeKind::Fifo, "a FIFO"},
      {dir_ / "folder", FileNodeKind::Directory, "a directory"},
      {"/dev/null", FileNodeKind::CharacterDevice, "a character device"},
      {dir_ / "to-null", FileNodeKind::CharacterDevice, "a character device"},
  };
  for (const Case& c : cases) {
    // A blocking open of a FIFO would wait for a writer for ever: the child would be killed.
    const auto status = testing::ExitWithin(30s, [&] {
      // The checks become an exit status because a gtest failure recorded in a child process would
      // not reach the parent.
      const auto read = ReadOutsideFile(c.path, 1 << 20);
      return !read.ok() && read.error().problem == OutsideFileProblem::NotRegular &&
                     read.error().found == c.found &&
                     read.error().reason.find(c.named) != std::string::npos
                 ? 0
                 : 1;
    });
    EXPECT_EQ(status, std::optional<int>(0)) << c.path;
  }
  // The refused reads must also leave the FIFO itself in place.
  EXPECT_TRUE(fs::is_fifo(dir_ / "fifo"));
}

TEST_F(OutsideFileTest, NothingThereIsMissing) {
  // The link exists but its target does not, so following it gives the same ENOENT as a name that
  // is absent.
  fs::create_symlink(dir_ / "nowhere", dir_ / "dangling");
  for (const fs::path& path : {dir_ / "absent", dir_ / "dangling"}) {
    const auto read = ReadOutsideFile(path, 10);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().problem, OutsideFileProblem::Missing) << path;
    EXPECT_EQ(read.error().systemError, ENOENT);
  }
}

}  // namespace
}  // namespace tarnwick

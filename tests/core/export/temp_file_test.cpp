// The temporary beside a workbook: the target changes only on a successful commit, and no
// temporary is ever left behind.
#include "export/temp_file.h"
#include "export/xlsx_export.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

// Gives each test a private folder, so a folder listing shows exactly what the code under test
// left there.
class TempFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so it needs a modifiable string, which
    // then holds the real path.
    std::string pattern = fs::temp_directory_path() / "tarnwick-temp-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  // remove_all deletes symbolic links themselves and does not follow them, so a link to a device
  // leaves the device alone.
  void TearDown() override { fs::remove_all(dir_); }

  // Names in the top level of the folder only. They are sorted because a directory iterator
  // promises no order and the tests compare whole lists.
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // A file that cannot be opened reads as empty text.
  static std::string Text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;
};

TEST_F(TempFileTest, CommitReplacesTheTargetWithWhatWasWritten) {
  const fs::path target = dir_ / "records.xlsx";
  // The unnamed stream is destroyed at the end of the statement, so the text is flushed and the
  // file closed before Create looks at it.
  std::ofstream(target) << "old";
  TempFileBeside temp;
  const ExportResult created = temp.Create(target.string());
  ASSERT_TRUE(created.ok()) << created.error().reason;
  // The temporary must sit in the target's own folder: a rename can replace a file in one step
  // only within one file system.
  EXPECT_EQ(fs::path(temp.Path()).parent_path(), dir_);
  // Creating the temporary must not touch the old workbook.
  EXPECT_EQ(Text(target), "old");

  std::ofstream(temp.Path()) << "new";
  const ExportResult committed = temp.Commit();
  ASSERT_TRUE(committed.ok()) << committed.error().reason;
  EXPECT_EQ(Text(target), "new");
  // An empty path shows that the object no longer owns a temporary once it has been renamed.
  EXPECT_TRUE(temp.Path().empty());
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"records.xlsx"});
}

TEST_F(TempFileTest, ReplacingKeepsTheTargetsModeFromTheStart) {
  const fs::path target = dir_ / "private.xlsx";
  std::ofstream(target) << "old";
  // Readable and writable by the owner only, so a replacement with wider access would expose the
  // records to other users.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  TempFileBeside temp;
  ASSERT_TRUE(temp.Create(target.string()).ok());
  // Already while it is written, not only once it has replaced the target.
  EXPECT_EQ(fs::status(temp.Path()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  std::ofstream(temp.Path()) << "new";
  const ExportResult committed = temp.Commit();
  ASSERT_TRUE(committed.ok()) << committed.error().reason;
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Text(target), "new");
}

TEST_F(TempFileTest, UncommittedTemporaryIsRemovedAndTheTargetKept) {
  const fs::path target = dir_ / "records.xlsx";
  std::ofstream(target) << "old";
  {
    // The inner block ends the object's life without a Commit, which leaves the cleanup to its
    // destructor.
    TempFileBeside temp;
    ASSERT_TRUE(temp.Create(target.string()).ok());
    std::ofstream(temp.Path()) << "half written";
  }
  EXPECT_EQ(Text(target), "old");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"records.xlsx"});
}

// Commit before Create must report an error rather than rename an empty path.
TEST_F(TempFileTest, CommitWithoutATemporaryFails) {
  TempFileBeside temp;
  const ExportResult committed = temp.Commit();
  ASSERT_FALSE(committed.ok());
  EXPECT_EQ(committed.error().reason, "no temporary file to commit");
}

TEST_F(TempFileTest, CreateInAMissingFolderFailsWithTheSystemReason) {
  TempFileBeside temp;
  const ExportResult created = temp.Create((dir_ / "missing" / "records.xlsx").string());
  ASSERT_FALSE(created.ok());
  // Only a part of the reason is compared, as it may hold more than the system's text.
  EXPECT_NE(created.error().reason.find("No such file or directory"), std::string::npos)
      << created.error().reason;
  EXPECT_TRUE(temp.Path().empty());
  // Create must not make the missing folder itself.
  EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(TempFileTest, FailedCommitRemovesTheTemporaryAndLeavesAFolderTargetAlone) {
  const fs::path target = dir_ / "folder.xlsx";
  TempFileBeside temp;
  // Nothing exists at the target yet, so Create succeeds and the refusal has to come from Commit.
  ASSERT_TRUE(temp.Create(target.string()).ok());
  // Made while the workbook was written: looked at again before the rename.
  fs::create_directories(target / "inside");

  const ExportResult committed = temp.Commit();
  ASSERT_FALSE(committed.ok());
  EXPECT_NE(committed.error().reason.find("is a directory, not a regular file"), std::string::npos)
      << committed.error().reason;
  EXPECT_TRUE(temp.Path().empty());
  // The folder and what it holds must outlive the failed commit.
  EXPECT_TRUE(fs::is_directory(target / "inside"));
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"folder.xlsx"});
}

// A rename would put a plain file where a FIFO, a device or a folder was: only a regular file
// is ever replaced, also at the end of a link, and the refusal names what is there.
TEST_F(TempFileTest, OnlyARegularFileOrNothingIsReplaced) {
  // One target of each refused kind, and links to them, since the check has to judge what a link
  // leads to.
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  fs::create_directory(dir_ / "folder");
  fs::create_symlink(dir_ / "fifo", dir_ / "to-fifo");
  fs::create_symlink("/dev/null", dir_ / "to-null");
  fs::create_symlink(dir_ / "folder", dir_ / "to-folder");
  struct Case {
    const char* name;
    const char* cause;
  };
  const Case cases[] = {
      {"fifo", "目标是命名管道(FIFO)，不是普通文件，未覆盖"},
      {"to-fifo", "目标是命名管道(FIFO)，不是普通文件，未覆盖"},
      {"folder", "目标是文件夹，不是普通文件，未覆盖"},
      {"to-folder", "目标是文件夹，不是普通文件，未覆盖"},
      {"to-null", "目标是字符设备，不是普通文件，未覆盖"},
  };
  // Taken once, after the targets are made. Create is refused in each case, so the listing must
  // stay the same throughout.
  const auto before = FolderEntries();
  for (const Case& c : cases) {
    TempFileBeside temp;
    const ExportResult created = temp.Create((dir_ / c.name).string());
    ASSERT_FALSE(created.ok()) << c.name;
    EXPECT_EQ(created.error().cause.Text(), c.cause);
    EXPECT_NE(created.error().reason.find("left as it is"), std::string::npos);
    EXPECT_EQ(FolderEntries(), before) << "no temporary for " << c.name;
  }
  EXPECT_TRUE(fs::is_fifo(dir_ / "fifo"));
  // is_symlink looks at the link itself, while is_fifo and is_character_file follow links.
  EXPECT_TRUE(fs::is_symlink(dir_ / "to-fifo"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// A rename onto the link's own name would put a file where the link was and leave the old workbook
// unchanged behind it. The link must be resolved first, so that the new text ends up in the file
// it points to.
TEST_F(TempFileTest, ALinkToAFileKeepsTheLinkAndReplacesItsFile) {
  fs::create_directory(dir_ / "real");
  std::ofstream(dir_ / "real" / "book.xlsx") << "old";
  fs::create_symlink(dir_ / "real" / "book.xlsx", dir_ / "link.xlsx");
  TempFileBeside temp;
  ASSERT_TRUE(temp.Create((dir_ / "link.xlsx").string()).ok());
  std::ofstream(temp.Path()) << "new";
  ASSERT_TRUE(temp.Commit().ok());
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.xlsx"));
  EXPECT_EQ(Text(dir_ / "real" / "book.xlsx"), "new");
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"link.xlsx", "real"}));
}

}  // namespace
}  // namespace tarnwick

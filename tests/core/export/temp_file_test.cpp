// The temporary beside a workbook: the target changes only on a successful commit, and no
// temporary is ever left behind.
#include "export/temp_file.h"
#include "export/xlsx_export.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

class TempFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = fs::temp_directory_path() / "tarnwick-temp-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  static std::string Text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;
};

TEST_F(TempFileTest, CommitReplacesTheTargetWithWhatWasWritten) {
  const fs::path target = dir_ / "records.xlsx";
  std::ofstream(target) << "old";
  TempFileBeside temp;
  const ExportResult created = temp.Create(target.string());
  ASSERT_TRUE(created.ok()) << created.error().reason;
  EXPECT_EQ(fs::path(temp.Path()).parent_path(), dir_);
  EXPECT_EQ(Text(target), "old");

  std::ofstream(temp.Path()) << "new";
  const ExportResult committed = temp.Commit();
  ASSERT_TRUE(committed.ok()) << committed.error().reason;
  EXPECT_EQ(Text(target), "new");
  EXPECT_TRUE(temp.Path().empty());
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"records.xlsx"});
}

TEST_F(TempFileTest, ReplacingKeepsTheTargetsModeFromTheStart) {
  const fs::path target = dir_ / "private.xlsx";
  std::ofstream(target) << "old";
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
    TempFileBeside temp;
    ASSERT_TRUE(temp.Create(target.string()).ok());
    std::ofstream(temp.Path()) << "half written";
  }
  EXPECT_EQ(Text(target), "old");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"records.xlsx"});
}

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
  EXPECT_NE(created.error().reason.find("No such file or directory"), std::string::npos)
      << created.error().reason;
  EXPECT_TRUE(temp.Path().empty());
  EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(TempFileTest, FailedCommitRemovesTheTemporaryAndLeavesAFolderTargetAlone) {
  const fs::path target = dir_ / "folder.xlsx";
  fs::create_directories(target / "inside");
  TempFileBeside temp;
  ASSERT_TRUE(temp.Create(target.string()).ok());

  const ExportResult committed = temp.Commit();
  ASSERT_FALSE(committed.ok());
  EXPECT_NE(committed.error().reason.find("cannot replace"), std::string::npos)
      << committed.error().reason;
  EXPECT_TRUE(temp.Path().empty());
  EXPECT_TRUE(fs::is_directory(target / "inside"));
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"folder.xlsx"});
}

}  // namespace
}  // namespace tarnwick

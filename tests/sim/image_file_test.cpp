// Writing a received image: only ever through a file the simulator itself just created.
#include <unistd.h>

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "sim/bytes.h"
#include "sim/image_file.h"

namespace tarnwick::sim {
namespace {

namespace fs = std::filesystem;

// Checks on a real folder that writing an image replaces whatever stands at the target name
// without following links or touching neighbouring files. Each test starts with an empty folder
// named after the process id, so test processes running at the same time do not collide, and the
// folder is removed again afterwards. WriteImageFile returns an empty string on success and
// otherwise an error text.
class ImageFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tarnwick-sim-image-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string Read(const fs::path& p) {
    // A file that cannot be opened reads as an empty string, so a missing image shows up as a
    // content mismatch.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Write(const fs::path& p, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on file before the
    // next step.
    std::ofstream(p, std::ios::binary) << text;
  }

  fs::path dir_;
};

TEST_F(ImageFile, PlantedSymlinksAtTheOldTemporaryNameAreLeftAlone) {
  const fs::path target = dir_ / "image.bin";
  const fs::path victim = dir_ / "victim.txt";
  Write(victim, "keep me");
  fs::create_symlink(victim, dir_ / "image.bin.part");

  const Bytes image = {1, 2, 3, 0, 255};
  ASSERT_EQ(WriteImageFile(target.string(), image), "");

  EXPECT_EQ(Read(victim), "keep me");
  EXPECT_TRUE(fs::is_symlink(dir_ / "image.bin.part"));
  // The length is given because the image holds a zero byte, at which a plain literal would end.
  EXPECT_EQ(Read(target), std::string("\x01\x02\x03\x00\xFF", 5));
  EXPECT_FALSE(fs::is_symlink(target));
  // Nothing but the target is added to the folder.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++entries;
  // The three are the target, the victim and the planted link.
  EXPECT_EQ(entries, 3);
}

TEST_F(ImageFile, ASymlinkAtTheTargetIsReplacedNotFollowed) {
  const fs::path target = dir_ / "image.bin";
  const fs::path victim = dir_ / "victim.txt";
  Write(victim, "keep me");
  fs::create_symlink(victim, target);

  ASSERT_EQ(WriteImageFile(target.string(), Bytes{7, 8}), "");
  EXPECT_EQ(Read(victim), "keep me");
  EXPECT_FALSE(fs::is_symlink(target));
  EXPECT_EQ(Read(target), "\x07\x08");
}

TEST_F(ImageFile, RepeatedWritesReplaceTheImage) {
  const fs::path target = dir_ / "image.bin";
  // The long image goes first: if the second write reused the file without shortening it, 999 old
  // bytes would remain after the 0x01.
  ASSERT_EQ(WriteImageFile(target.string(), Bytes(1000, 0xAA)), "");
  ASSERT_EQ(WriteImageFile(target.string(), Bytes{1}), "");
  EXPECT_EQ(Read(target), "\x01");
  // A temporary file made with mkstemp is readable by its owner only, so this catches such
  // permissions being carried over to the image.
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::others_read, fs::perms::others_read);
}

TEST_F(ImageFile, MissingFolderIsReportedAndCreatesNothing) {
  const fs::path target = dir_ / "no-such-folder" / "image.bin";
  const std::string error = WriteImageFile(target.string(), Bytes{1});
  EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(dir_ / "no-such-folder"));
}

}  // namespace
}  // namespace tarnwick::sim

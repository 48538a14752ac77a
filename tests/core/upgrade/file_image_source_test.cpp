#include "upgrade/file_image_source.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "upgrade/serial_upgrade.h"
#include "upgrade_test_util.h"

namespace tarnwick {
namespace {

using test::Bytes;
using test::Hex;
using test::TestImage;
using test::ToBytes;

class FileImageSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick-image-XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Write(const std::string& name, const Bytes& bytes) {
    const auto path = dir_ / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }

  std::filesystem::path dir_;
  FileImageSource source_;
};

TEST_F(FileImageSourceTest, ReadsAtOffsetsAndStopsAtTheEnd) {
  const Bytes image = TestImage(1000);
  Result<std::uint64_t> opened = source_.Open(Write("app.bin", image));
  ASSERT_TRUE(opened.ok()) << opened.error().reason;
  EXPECT_EQ(opened.value(), 1000u);

  Bytes block(512);
  Result<std::size_t> read = source_.ReadAt(512, block);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.value(), 488u);
  EXPECT_EQ(Bytes(block.begin(), block.begin() + 488), Bytes(image.begin() + 512, image.end()));

  read = source_.ReadAt(0, block);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.value(), 512u);
  EXPECT_EQ(block, Bytes(image.begin(), image.begin() + 512));

  read = source_.ReadAt(1000, block);
  EXPECT_TRUE(read.ok());
  EXPECT_EQ(read.value(), 0u);

  source_.Close();
  EXPECT_FALSE(source_.IsOpen());
  EXPECT_FALSE(source_.ReadAt(0, block).ok());
}

TEST_F(FileImageSourceTest, MissingFileAndFolderFailWithTheSystemReason) {
  Result<std::uint64_t> missing = source_.Open((dir_ / "none.bin").string());
  EXPECT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().reason, "No such file or directory");
  EXPECT_FALSE(source_.IsOpen());

  Result<std::uint64_t> folder = source_.Open(dir_.string());
  EXPECT_FALSE(folder.ok());
  EXPECT_EQ(folder.error().reason, "Is a directory");
  EXPECT_FALSE(source_.IsOpen());
}

TEST_F(FileImageSourceTest, FifoIsRejectedWithoutWaitingForAWriter) {
  const std::string fifo = (dir_ / "pipe.bin").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Result<std::uint64_t> opened = source_.Open(fifo);
  EXPECT_FALSE(opened.ok());
  EXPECT_EQ(opened.error().reason, "Not a regular file");
  EXPECT_FALSE(source_.IsOpen());
}

TEST_F(FileImageSourceTest, SerialTransferFromDiskEndsWithTheExpectedEndPacket) {
  const std::string path = Write("terminal.bin", TestImage(1000));
  SerialUpgrade upgrade(source_);
  ASSERT_TRUE(upgrade.ChooseFile(path).message.empty());
  EXPECT_EQ(upgrade.FileNameLabel(), "terminal.bin");
  ASSERT_EQ(upgrade.Start(path).packet.size(), 526u);
  const Bytes accepted = test::SerialReply(0x05, 0x01);
  ASSERT_EQ(upgrade.OnReply(0x05, accepted).packet.size(), 502u);
  EXPECT_EQ(ToBytes(upgrade.OnReply(0x05, accepted).packet),
            Hex("5e ff ff ff ff ff ff b5 06 00 04 00 01 e6 5a 00 00 03 e8 7e 1e 0a"));
  EXPECT_FALSE(source_.IsOpen());
}

TEST_F(FileImageSourceTest, FileTruncatedOnDiskMidTransferStopsTheTransfer) {
  const std::string path = Write("terminal.bin", TestImage(1500));
  SerialUpgrade upgrade(source_);
  ASSERT_TRUE(upgrade.ChooseFile(path).message.empty());
  ASSERT_FALSE(upgrade.Start(path).packet.empty());
  std::filesystem::resize_file(path, 600);
  UpgradeStep step = upgrade.OnReply(0x05, test::SerialReply(0x05, 0x01));
  EXPECT_TRUE(step.packet.empty());
  EXPECT_NE(step.message.text.find(path), std::string::npos);
}

}  // namespace
}  // namespace tarnwick

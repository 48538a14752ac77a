/*
 * Runs the file-backed image source on real files in a temporary folder, first alone and then
 * under a serial upgrade. The direct tests fix what a read gives at the end of the file and after
 * closing, and which paths are refused. The transfer tests choose a file, start, and feed
 * accepting replies until the end packet comes, which shows that the image is taken whole at the
 * start and the file released.
 */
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
    // mkdtemp replaces the six X in place, so it needs a writable buffer, and `pattern` names the
    // new folder afterwards. Each test gets a folder of its own.
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick-image-XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Write(const std::string& name, const Bytes& bytes) {
    const auto path = dir_ / name;
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before the path is returned.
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
  // Only 1000 - 512 = 488 bytes are left. A short read is a success that reports its count, and
  // only that many bytes of the block may be used.
  Result<std::size_t> read = source_.ReadAt(512, block);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.value(), 488u);
  EXPECT_EQ(Bytes(block.begin(), block.begin() + 488), Bytes(image.begin() + 512, image.end()));

  // Going back to the start shows that a read depends on its offset alone, not on where the last
  // one ended.
  read = source_.ReadAt(0, block);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.value(), 512u);
  EXPECT_EQ(block, Bytes(image.begin(), image.begin() + 512));

  // Reading exactly at the end succeeds with 0 bytes, while a read after Close() is an error.
  // Callers can tell the two apart.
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

// A plain open of a FIFO for reading waits until someone opens it for writing. Nobody does so
// here, so an Open() that waited would hang the test.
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
  // A packet has 14 bytes besides its data: 512 + 14 = 526, then 488 + 14 = 502.
  ASSERT_EQ(upgrade.Start(path).packet.size(), 526u);
  const Bytes accepted = test::SerialReply(0x05, 0x01);
  ASSERT_EQ(upgrade.OnReply(0x05, accepted).packet.size(), 502u);
  // 00 01 e6 5a is the 32-bit sum of the image and 00 00 03 e8 its size, 1000.
  EXPECT_EQ(ToBytes(upgrade.OnReply(0x05, accepted).packet),
            Hex("5e ff ff ff ff ff ff b5 06 00 04 00 01 e6 5a 00 00 03 e8 7e 1e 0a"));
  EXPECT_FALSE(source_.IsOpen());
}

// The file is rewritten in place after "APP升级": the blocks and the end packet still belong to
// the image as it was when the transfer started, and the file is no longer held open.
TEST_F(FileImageSourceTest, FileRewrittenOnDiskMidTransferChangesNothingSent) {
  const Bytes original = TestImage(1500);
  const std::string path = Write("terminal.bin", original);
  SerialUpgrade upgrade(source_);
  ASSERT_TRUE(upgrade.ChooseFile(path).message.empty());
  const UpgradeStep first = upgrade.Start(path);
  ASSERT_EQ(first.packet.size(), 526u);
  // The data starts after 11 leading bytes, and 3 bytes follow it.
  Bytes sent(first.packet.begin() + 11, first.packet.begin() + 523);
  EXPECT_FALSE(source_.IsOpen());
  {
    // Opening for both reading and writing does not truncate, so the same file keeps its 1500
    // bytes and only its content changes. The inner scope closes the stream, so the change is on
    // disk before the next reply.
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    const std::string other(1500, 'x');
    file.write(other.data(), static_cast<std::streamsize>(other.size()));
  }
  const Bytes accepted = test::SerialReply(0x05, 0x01);
  // 1500 = 512 + 512 + 476, and Start() has already sent the first block.
  for (std::size_t n : {512u, 476u}) {
    const UpgradeStep step = upgrade.OnReply(0x05, accepted);
    ASSERT_EQ(step.packet.size(), n + 14);
    sent.insert(sent.end(), step.packet.begin() + 11, step.packet.begin() + 11 + n);
  }
  EXPECT_EQ(sent, original);
  EXPECT_EQ(ToBytes(upgrade.OnReply(0x05, accepted).packet),
            Hex("5e ff ff ff ff ff ff b5 06 00 04 00 02 d9 8d 00 00 05 dc 14 5e 0a"));
}

}  // namespace
}  // namespace tarnwick

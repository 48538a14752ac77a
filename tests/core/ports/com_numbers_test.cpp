// The COM number state file's own format.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "ends_within.h"
#include "ports/com_numbers.h"

using namespace tarnwick;

TEST(ComNumbers, ReadsItsOwnTextBackAndPassesOverBadLines) {
  ComNumbers c;
  // Numbers start at 100 and the second argument lists those already in use, so the first adapter
  // moves on to 101 and the next one gets the free 100.
  EXPECT_EQ(c.Assign("serial:A1", {100}), 101);
  EXPECT_EQ(c.Assign("path:usb-1-2", {}), 100);
  EXPECT_EQ(c.Assign("serial:A1", {}), 101) << "an assigned adapter keeps its number";
  EXPECT_EQ(c.Assign("", {}), 0) << "no identity, no number";
  const auto back = ComNumbers::Parse(c.Text());
  EXPECT_TRUE(back.problem.empty());
  EXPECT_EQ(back.numbers.NumberOf("serial:A1"), 101);
  EXPECT_EQ(back.numbers.IdentityAt(100), "path:usb-1-2");

  struct Bad {
    const char* line;
  };
  // Valid numbers run from 100 to 255, so 99 and 256 fall just outside. The other lines lack a
  // number, prefix or identity, repeat an entry, or have control characters in the identity.
  for (const Bad& b : {Bad{"COM99 serial:X"}, Bad{"COM256 serial:X"}, Bad{"COM1000 serial:X"},
                       Bad{"COMx serial:X"}, Bad{"COM150"}, Bad{"COM150 "}, Bad{"100 serial:X"},
                       Bad{"COM101 serial:A1"}, Bad{"COM251 \r\r"}, Bad{"COM150 serial:\tX"}}) {
    // The good line ends in \r\n and must survive, so a size of 1 shows that just the bad line was
    // dropped.
    const auto parsed = ComNumbers::Parse("COM101 serial:A1\r\n" + std::string(b.line) + "\n");
    EXPECT_FALSE(parsed.problem.empty()) << b.line;
    EXPECT_EQ(parsed.numbers.Size(), 1u) << b.line;
    EXPECT_TRUE(parsed.numbers.Changed()) << "written clean next time: " << b.line;
  }
  EXPECT_TRUE(ComNumbers::Parse("# comment\n\n").problem.empty());
}

TEST(ComNumbers, MissingFileIsNoFault) {
  const auto loaded = ComNumbers::Load("/nonexistent/tarnwick/com-numbers");
  EXPECT_TRUE(loaded.problem.empty());
  EXPECT_EQ(loaded.numbers.Size(), 0u);
}

// `ports` and the port dialog read it on every listing: a FIFO there must not hang them, and a
// save must leave it in place.
TEST(ComNumbers, AFifoIsNeitherWaitedOnNorReplaced) {
  // mkdtemp replaces the six X's in place, so dir then holds the real path.
  std::string dir = std::filesystem::temp_directory_path() / "tarnwick-com-XXXXXX";
  ASSERT_NE(::mkdtemp(dir.data()), nullptr);
  const std::string fifo = dir + "/com-numbers";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for reading normally blocks until a writer comes, hence the time limit around
  // Load.
  const auto status = tarnwick::testing::ExitWithin(std::chrono::seconds(30), [&] {
    const auto loaded = ComNumbers::Load(fifo);
    return loaded.problem == "串口编号文件无法读取" && loaded.numbers.Size() == 0 ? 0 : 1;
  });
  EXPECT_EQ(status, std::optional<int>(0));
  ComNumbers numbers;
  // Gives Save an entry to write, so its refusal is not owed to an empty table.
  numbers.Assign("serial:A1", {});
  EXPECT_FALSE(numbers.Save(fifo).ok());
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  std::filesystem::remove_all(dir);
}

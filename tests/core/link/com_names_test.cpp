#include "link/com_names.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace tarnwick {
namespace {

class ComNamesTest : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tarnwick-names-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    folder_ = tmpl;
    ::setenv("TARNWICK_PORTS_DIR", folder_.c_str(), 1);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    ::unsetenv("TARNWICK_PORTS_DIR");
  }
  std::filesystem::path folder_;
};

TEST_F(ComNamesTest, DefaultTableKeepsNumbersStable) {
  const std::pair<int, const char*> cases[] = {{1, "/dev/ttyS0"},
                                               {32, "/dev/ttyS31"},
                                               {33, "/dev/ttyUSB0"},
                                               {64, "/dev/ttyUSB31"},
                                               {65, "/dev/ttyACM0"},
                                               {96, "/dev/ttyACM31"},
                                               {97, ""},
                                               {255, ""},
                                               {0, ""},
                                               {-1, ""},
                                               {256, ""}};
  for (auto [n, path] : cases) EXPECT_EQ(ComDevicePath(n), path) << "COM" << n;
}

TEST_F(ComNamesTest, OverrideLinkWinsAndShowsItsTarget) {
  std::filesystem::create_symlink("/dev/null", folder_ / "com5");
  std::filesystem::create_symlink("/dev/null", folder_ / "com200");
  EXPECT_EQ(ComDevicePath(5), (folder_ / "com5").string());
  EXPECT_EQ(ComDevicePath(200), (folder_ / "com200").string());
  EXPECT_EQ(ComDeviceTarget(5), "/dev/null");
  EXPECT_EQ(ComDevicePath(6), "/dev/ttyS5");  // no link: the table
}

TEST_F(ComNamesTest, PlainFilesInTheFolderAreNotOverrides) {
  std::filesystem::create_directory(folder_ / "com3");
  EXPECT_EQ(ComDevicePath(3), "/dev/ttyS2");
}

}  // namespace
}  // namespace tarnwick

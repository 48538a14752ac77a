/*
 * Checks how a COM number becomes a device path and where the settings and port folders lie. The
 * ComNamesTest cases point TARNWICK_PORTS_DIR at a fresh temporary folder, so links on the
 * developer's machine cannot change the results. The folder test instead sets three environment
 * variables per case through EnvValue, which puts the old values back when it goes out of scope.
 */
#include "link/com_names.h"

#include "link/config_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace tarnwick {
namespace {

class ComNamesTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/tarnwick-names-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    folder_ = tmpl;
    ::setenv("TARNWICK_PORTS_DIR", folder_.c_str(), 1);
  }
  void TearDown() override {
    // Removing the tree deletes the links themselves and does not follow them, so /dev/null is not
    // touched.
    std::filesystem::remove_all(folder_);
    ::unsetenv("TARNWICK_PORTS_DIR");
  }
  std::filesystem::path folder_;
};

TEST_F(ComNamesTest, DefaultTableKeepsNumbersStable) {
  // Three runs of 32 numbers: 1 to 32 give ttyS from 0, 33 to 64 give ttyUSB from 0, and 65 to 96
  // give ttyACM from 0. So 64 becomes ttyUSB31, since 64 - 33 = 31. The cases sit on both edges of
  // the runs, where an off-by-one would show.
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
  // Number 200 lies past the default runs, so a link is what gives it a device.
  std::filesystem::create_symlink("/dev/null", folder_ / "com200");
  // The path is that of the link and not of the device behind it; ComDeviceTarget is the call that
  // follows the link.
  EXPECT_EQ(ComDevicePath(5), (folder_ / "com5").string());
  EXPECT_EQ(ComDevicePath(200), (folder_ / "com200").string());
  EXPECT_EQ(ComDeviceTarget(5), "/dev/null");
  EXPECT_EQ(ComDevicePath(6), "/dev/ttyS5");  // no link: the table
}

TEST_F(ComNamesTest, PlainFilesInTheFolderAreNotOverrides) {
  // The name fits, but an entry that is not a link is passed over and the default run applies.
  std::filesystem::create_directory(folder_ / "com3");
  EXPECT_EQ(ComDevicePath(3), "/dev/ttyS2");
}

// Sets or clears one environment variable for the life of the object.
class EnvValue {
 public:
  EnvValue(const char* name, const char* value) : name_(name) {
    // The old value is copied because the pointer from getenv may no longer be valid after setenv.
    // An empty optional records that the variable was not set, so the destructor removes it again.
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~EnvValue() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
  // A copy would restore the variable a second time, possibly over a newer value.
  EnvValue(const EnvValue&) = delete;
  EnvValue& operator=(const EnvValue&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers here pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

// Settings and ports share one folder, so a simulator and the tool always meet.
TEST(ConfigFolderTest, SettingsAndPortsLiveInOneLowerCaseFolder) {
  struct Case {
    const char* ports;
    const char* xdg;
    const char* home;
    const char* folder;
    const char* portsFolder;
  };
  // A null entry means the variable is unset. A relative XDG_CONFIG_HOME is ignored and HOME is
  // used, and the ports variable moves the ports folder but leaves the settings folder where it
  // was.
  const Case cases[] = {
      {nullptr, nullptr, "/home/u", "/home/u/.config/tarnwick", "/home/u/.config/tarnwick/ports"},
      {nullptr, "/x/cfg", "/home/u", "/x/cfg/tarnwick", "/x/cfg/tarnwick/ports"},
      {nullptr, "relative", "/home/u", "/home/u/.config/tarnwick",
       "/home/u/.config/tarnwick/ports"},
      {"/tmp/p", nullptr, "/home/u", "/home/u/.config/tarnwick", "/tmp/p"},
      {"", nullptr, "/home/u", "/home/u/.config/tarnwick", "/home/u/.config/tarnwick/ports"},
      {nullptr, nullptr, nullptr, "", ""},
  };
  for (const Case& c : cases) {
    // These must be named objects: they live until the end of the loop body, so the folders are
    // asked for while the values are set, and the next case starts from the original environment.
    const EnvValue ports("TARNWICK_PORTS_DIR", c.ports);
    const EnvValue xdg("XDG_CONFIG_HOME", c.xdg);
    const EnvValue home("HOME", c.home);
    EXPECT_EQ(ConfigFolder(), c.folder) << c.folder;
    EXPECT_EQ(PortsFolder(), c.portsFolder) << c.portsFolder;
  }
}

}  // namespace
}  // namespace tarnwick

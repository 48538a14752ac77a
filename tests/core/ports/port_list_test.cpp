// Which COM name each port gets: links in the ports folder, numbers from COM100 up for USB
// adapters (kept in a state file in a temporary folder, never the real home), the fixed table
// for the rest.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "link/com_names.h"
#include "ports/com_numbers.h"
#include "ports/port_list.h"
#include "ports/sysfs_device_tree.h"

using namespace tarnwick;
namespace fs = std::filesystem;

namespace {

// Checks which COM number ListPorts gives each device and what it leaves in the state file. A fake
// tree hands over a fixed set of devices, Folder supplies a ports folder and a state file path
// under the temporary directory, and NamesOf reduces a listing to number and device pairs that
// compare in one go. The table cases set up a state file and links, make one listing and read the
// file back. The single tests after them cover listings in a row, a damaged or unwritable file,
// stray links, the description text and IdentifyCom.
class FakeTree : public DeviceTree {
 public:
  explicit FakeTree(std::vector<TtyDevice> devices) : devices_(std::move(devices)) {}
  std::vector<TtyDevice> SerialDevices() override { return devices_; }

 private:
  std::vector<TtyDevice> devices_;
};

// With no bus given, the socket is made from the node name, so ttyUSB0 sits at usb-ttyUSB0. Cases
// about adapters without a serial number pass the bus themselves, because it is then what they are
// known by.
TtyDevice Usb(const std::string& name, const std::string& serial, const std::string& bus = "") {
  return {name, "/dev/" + name,
          UsbAdapter{"FTDI", "FT232R", serial, bus.empty() ? "usb-" + name : bus}};
}
// No USB part, so such a device gets its number from the fixed table or none at all.
TtyDevice Plain(const std::string& name) {
  return {name, "/dev/" + name, std::nullopt};
}

// Every number from `first` to `last` given to some other adapter (200 is the demo's).
std::string Filled(int first, int last) {
  std::string s;
  for (int n = first; n <= last; ++n) {
    // The serial other<n> belongs to no device in these tests, so each number is taken while its
    // adapter is absent.
    if (n != kDemoCom) s += "COM" + std::to_string(n) + " serial:other" + std::to_string(n) + "\n";
  }
  return s;
}

// The process id keeps test processes that run at once apart, the counter keeps folders within one
// process apart.
struct Folder {
  Folder() {
    root = fs::temp_directory_path() /
           ("tarnwick-ports-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // An earlier process with the same id may have left links or a state file here, which would
    // change the numbers given out. Only ports is created: data/tarnwick stays absent, so a first
    // listing has to make it before it can record a number.
    fs::remove_all(root);
    fs::create_directories(root / "ports");
  }
  ~Folder() { fs::remove_all(root); }
  PortPlaces Places() const {
    return {(root / "ports").string(), (root / "data/tarnwick/com-numbers").string()};
  }
  // The default target exists and is a device, so the link counts as a port.
  void Link(int n, const std::string& target = "/dev/null") const {
    fs::create_symlink(target, root / "ports" / ("com" + std::to_string(n)));
  }
  void WriteState(const std::string& text) const {
    // An ofstream does not create folders. The temporary stream below closes at the end of its
    // statement, so the text is on disk before the next listing reads it.
    fs::create_directories(root / "data/tarnwick");
    std::ofstream(Places().comNumbersFile) << text;
  }
  std::string State() const {
    // A missing file gives an empty string, so a search for a line in it fails with a readable
    // message.
    std::ifstream in(Places().comNumbersFile);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path root;
  static inline int counter = 0;
};

using Names = std::vector<std::pair<int, std::string>>;  // number, device

// Keeps the order of the listing, so a comparison also checks that ports come by ascending number.
Names NamesOf(const PortListing& listing) {
  Names out;
  for (const PortInfo& p : listing.ports) out.emplace_back(p.number, p.target);
  return out;
}

struct Case {
  const char* what;
  std::optional<std::string> state;  // nothing: no state file yet
  std::vector<int> links;            // comN links to /dev/null
  std::vector<TtyDevice> devices;
  Names listed;
  std::string assignedAfter;  // the adapter ttyUSB0's line in the state file afterwards, if any
};

class ComAssignment : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(ComAssignment, ListsEachPortOnceUnderItsName) {
  const Case& c = GetParam();
  Folder folder;
  if (c.state) folder.WriteState(*c.state);
  for (int n : c.links) folder.Link(n);
  FakeTree tree(c.devices);
  const PortListing listing = ListPorts(tree, folder.Places());
  EXPECT_EQ(NamesOf(listing), c.listed);
  // Falling back to the table, or leaving a port out because a link has its number, is not a
  // problem to report.
  EXPECT_TRUE(listing.problem.empty()) << listing.problem;
  if (!c.assignedAfter.empty()) {
    // The newline makes the match end with the line: serial:A1 must not be found inside
    // serial:A10.
    EXPECT_NE(folder.State().find(c.assignedAfter + "\n"), std::string::npos) << folder.State();
  }
}

// The fixed table gives ttyS0 1, ttyS3 4, ttyUSB0 33 and ttyACM1 66, and nothing to ttyAMA0 or
// ttyUSB40, which are then not listed. When link com100 meets A1's line for COM100, the link is
// listed as 100, ttyUSB0 as 33, and the line stays in the file. With 100 to 199 taken and 200 the
// demo's, the next free number is 201; with 255 taken too, ttyUSB0 drops back to 33.
INSTANTIATE_TEST_SUITE_P(
    Ports, ComAssignment,
    ::testing::Values(Case{"new adapter gets the lowest free number from 100",
                           std::nullopt,
                           {},
                           {Plain("ttyS0"), Usb("ttyUSB0", "A1")},
                           {{1, "/dev/ttyS0"}, {100, "/dev/ttyUSB0"}},
                           "COM100 serial:A1"},
                      Case{"returning adapter keeps its number wherever it is plugged in",
                           "COM100 serial:B2\nCOM101 serial:A1\n",
                           {},
                           {Usb("ttyUSB3", "A1")},
                           {{101, "/dev/ttyUSB3"}},
                           "COM101 serial:A1"},
                      Case{"adapter without serial number is known by its socket",
                           "COM100 path:usb-1-2\n",
                           {},
                           {Usb("ttyUSB0", "", "usb-1-2"), Usb("ttyUSB1", "", "usb-1-3")},
                           {{100, "/dev/ttyUSB0"}, {101, "/dev/ttyUSB1"}},
                           "COM101 path:usb-1-3"},
                      Case{"numbers of links are skipped",
                           std::nullopt,
                           {100, 101},
                           {Usb("ttyUSB0", "A1")},
                           {{100, "/dev/null"}, {101, "/dev/null"}, {102, "/dev/ttyUSB0"}},
                           "COM102 serial:A1"},
                      Case{"a link made later wins; the adapter falls back to the table",
                           "COM100 serial:A1\n",
                           {100},
                           {Usb("ttyUSB0", "A1")},
                           {{33, "/dev/ttyUSB0"}, {100, "/dev/null"}},
                           "COM100 serial:A1"},
                      Case{"the demo's COM200 is skipped",
                           Filled(100, 199),
                           {},
                           {Usb("ttyUSB0", "A1")},
                           {{201, "/dev/ttyUSB0"}},
                           "COM201 serial:A1"},
                      Case{"full range: the fixed table",
                           Filled(100, 255),
                           {},
                           {Usb("ttyUSB0", "A1")},
                           {{33, "/dev/ttyUSB0"}},
                           ""},
                      Case{"serial ports and unknown ttys keep the table",
                           std::nullopt,
                           {},
                           {Plain("ttyS3"), Plain("ttyACM1"), Plain("ttyAMA0"), Plain("ttyUSB40")},
                           {{4, "/dev/ttyS3"}, {66, "/dev/ttyACM1"}},
                           ""},
                      Case{"a fixed number taken by a link lists the link only",
                           std::nullopt,
                           {1},
                           {Plain("ttyS0")},
                           {{1, "/dev/null"}},
                           ""}),
    [](const ::testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

// The two trees share only the state file, so a number that carries over can only have come from
// there.
TEST(PortList, NumbersSurviveARestartAndAReplugInAnotherSocket) {
  Folder folder;
  FakeTree first({Usb("ttyUSB0", "A1"), Usb("ttyUSB1", "B2")});
  EXPECT_EQ(NamesOf(ListPorts(first, folder.Places())),
            (Names{{100, "/dev/ttyUSB0"}, {101, "/dev/ttyUSB1"}}));
  // A1 unplugged, B2 moved to ttyUSB0, a new C3 arrives: B2 keeps 101, C3 does not take 100.
  FakeTree second({Usb("ttyUSB0", "B2"), Usb("ttyUSB1", "C3")});
  EXPECT_EQ(NamesOf(ListPorts(second, folder.Places())),
            (Names{{101, "/dev/ttyUSB0"}, {102, "/dev/ttyUSB1"}}));
  // Looks the other way, from number to device: the file gives 101 to B2, and B2 now sits on
  // ttyUSB0.
  EXPECT_EQ(AssignedComDevice(101, second, folder.Places().comNumbersFile), "/dev/ttyUSB0");
  // 100 is still A1's in the file, but A1 is not in this tree, so there is no device to name.
  EXPECT_EQ(AssignedComDevice(100, second, folder.Places().comNumbersFile), "");
  // 33 is what the fixed table gives ttyUSB0. It is not an assignment in the file, so the answer
  // is empty although ttyUSB0 is present.
  EXPECT_EQ(AssignedComDevice(33, second, folder.Places().comNumbersFile), "");
}

TEST(PortList, CorruptStateFileIsReportedKeptAsideAndCleaned) {
  Folder folder;
  // One good line, one that is no assignment, a second owner for 100, and a number below 100. The
  // first owner stands, so A1 keeps 100 and B2 is given 101 as if it were new.
  const std::string corrupt = "COM100 serial:A1\nrubbish\nCOM100 serial:B2\nCOM9 serial:C3\n";
  folder.WriteState(corrupt);
  FakeTree tree({Usb("ttyUSB0", "A1"), Usb("ttyUSB1", "B2")});
  const PortListing listing = ListPorts(tree, folder.Places());
  EXPECT_EQ(NamesOf(listing), (Names{{100, "/dev/ttyUSB0"}, {101, "/dev/ttyUSB1"}}));
  EXPECT_FALSE(listing.problem.empty());
  std::ifstream bad(folder.Places().comNumbersFile + ".bad");
  std::ostringstream kept;
  kept << bad.rdbuf();
  // The copy holds the whole old text, its good line included.
  EXPECT_EQ(kept.str(), corrupt) << "what could not be read is not lost";
  // The clean file reads back without complaint.
  EXPECT_TRUE(ListPorts(tree, folder.Places()).problem.empty());
}

TEST(PortList, StateFileThatCannotBeWrittenStillListsEveryPort) {
  Folder folder;
  // A folder where the file should be: neither readable as a file nor replaceable.
  fs::create_directories(folder.Places().comNumbersFile + "/x");
  FakeTree tree({Usb("ttyUSB0", "A1")});
  const PortListing listing = ListPorts(tree, folder.Places());
  // The number is given out for this listing even though it cannot be recorded.
  EXPECT_EQ(NamesOf(listing), (Names{{100, "/dev/ttyUSB0"}}));
  EXPECT_FALSE(listing.problem.empty());
}

// Of the five entries only com7 is a port: com5 leads nowhere, com8 is a regular file, and 0 and
// 256 lie outside the COM numbers.
TEST(PortList, DanglingLinksAndOtherFilesInThePortsFolderAreNotPorts) {
  Folder folder;
  folder.Link(5, "/nonexistent/tty");
  folder.Link(7);
  std::ofstream((folder.root / "ports/com8").string()) << "not a link";
  fs::create_symlink("/dev/null", folder.root / "ports/com0");
  fs::create_symlink("/dev/null", folder.root / "ports/com256");
  FakeTree tree({});
  EXPECT_EQ(NamesOf(ListPorts(tree, folder.Places())), (Names{{7, "/dev/null"}}));
}

TEST(PortList, DescriptionNamesTheAdapterForTheUser) {
  Folder folder;
  SysfsDeviceTree tree(TARNWICK_SOURCE_DIR "/tests/core/ports/sysfs");
  const PortListing listing = ListPorts(tree, folder.Places());
  std::vector<std::pair<int, std::string>> described;
  for (const PortInfo& p : listing.ports) described.emplace_back(p.number, p.Description());
  // The adapter's name comes first, then its serial number, then the node. A part that is not
  // known takes no line: ttyS0 has only its node, and ttyUSB1 has no S/N line yet still gets a
  // number of its own.
  EXPECT_EQ(described,
            (std::vector<std::pair<int, std::string>>{
                {1, "/dev/ttyS0"},
                {100, "STMicroelectronics STM32 Virtual ComPort\nS/N 3677354B3036\n/dev/ttyACM0"},
                {101, "FTDI FT232R USB UART\nS/N A10K3XYZ\n/dev/ttyUSB0"},
                {102, "1a86 USB Serial\n/dev/ttyUSB1"},
            }));
}

// Windows' \\.\COMn is no file: such a port is there while the system lists it, and a
// reconnect waits for it to be listed again.
TEST(PortList, ComNameTheFileSystemDoesNotShowIsThereWhileListed) {
  const std::string node = ComDevicePath(96);
  std::error_code ec;
  // Needs a node that only the device list knows of, so it is skipped where there is no such path
  // or the file system shows it.
  if (node.empty() || std::filesystem::exists(node, ec)) GTEST_SKIP() << node << " is a file here";
  const TtyDevice listed{"COM96", node, UsbAdapter{"FTDI", "FT232R", "A7", "usb-1-4"}};
  FakeTree tree({listed});
  // Empty places leave no links and no state file to consult, so the answer can only come from the
  // tree.
  EXPECT_EQ(IdentifyCom(96, tree, PortPlaces{}), (PortIdentity{listed.usb->Identity(), node}));
  FakeTree none({});
  EXPECT_FALSE(IdentifyCom(96, none, PortPlaces{}).has_value());
}

TEST(PortList, IdentityOfAComNameFollowsTheAdapter) {
  Folder folder;
  FakeTree tree({Usb("ttyUSB0", "A1")});
  (void)ListPorts(tree, folder.Places());
  // Depends on the listing just above, which wrote COM100 serial:A1 to the state file; the lookup
  // goes from 100 to A1 to the device.
  const auto id = IdentifyCom(100, tree, folder.Places());
  ASSERT_TRUE(id.has_value());
  EXPECT_EQ(id->usb, "serial:A1");
  FakeTree none({});
  // The assignment is still in the file, but with its adapter gone there is no identity at all,
  // not one with an empty usb.
  EXPECT_FALSE(IdentifyCom(100, none, folder.Places()).has_value());
  folder.Link(9);
  // A link is identified by its own path, not by /dev/null behind it, so it stays the same port
  // when it is pointed at another device.
  EXPECT_EQ(IdentifyCom(9, none, folder.Places()),
            (PortIdentity{"", (folder.root / "ports/com9").string()}));
}

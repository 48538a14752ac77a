// Serial devices read from a tree in sysfs layout (tests/core/ports/sysfs): what is listed, what
// is left out, and what each USB adapter is called. Nothing is opened.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ports/sysfs_device_tree.h"
#include "ports/udev_device_tree.h"

using namespace tarnwick;

namespace {

const std::string kFixture = TARNWICK_SOURCE_DIR "/tests/core/ports/sysfs";

}  // namespace

TEST(DeviceTree, SysfsListsRealPortsWithTheirAdapters) {
  SysfsDeviceTree tree(kFixture);
  const std::vector<TtyDevice> expected = {
      {"ttyACM0", "/dev/ttyACM0",
       UsbAdapter{"STMicroelectronics", "STM32 Virtual ComPort", "3677354B3036", "usb-1-4"}},
      // ttyS1 reports port type 0 (no UART behind it) and tty0 is a virtual console.
      {"ttyS0", "/dev/ttyS0", std::nullopt},
      {"ttyUSB0", "/dev/ttyUSB0", UsbAdapter{"FTDI", "FT232R USB UART", "A10K3XYZ", "usb-1-2"}},
      // No manufacturer string and no serial number: the ids stand in, the socket identifies.
      {"ttyUSB1", "/dev/ttyUSB1", UsbAdapter{"1a86", "USB Serial", "", "usb-1-3"}},
  };
  EXPECT_EQ(tree.SerialDevices(), expected);
}

TEST(DeviceTree, SysfsWithoutATtyClassListsNothing) {
  SysfsDeviceTree tree("/nonexistent/sys");
  EXPECT_TRUE(tree.SerialDevices().empty());
}

TEST(DeviceTree, IdentityIsTheSerialNumberElseTheSocket) {
  EXPECT_EQ((UsbAdapter{"v", "p", "A1", "usb-1-2"}).Identity(), "serial:A1");
  EXPECT_EQ((UsbAdapter{"v", "p", "", "usb-1-2"}).Identity(), "path:usb-1-2");
  EXPECT_EQ((UsbAdapter{"v", "p", "", ""}).Identity(), "");
}

// The machine's own tree through libudev: whatever it lists is real (no virtual console, no
// phantom ttyS) and the call opens nothing, so it is safe on any machine.
TEST(DeviceTree, SystemTreeListsOnlyDevicesWithANode) {
  auto udev = UdevDeviceTree::Create();
  if (!udev) GTEST_SKIP() << "no libudev";
  SysfsDeviceTree sysfs("/sys");
  std::vector<std::string> fromUdev, fromSysfs;
  for (const TtyDevice& d : udev->SerialDevices()) fromUdev.push_back(d.name);
  for (const TtyDevice& d : sysfs.SerialDevices()) fromSysfs.push_back(d.name);
  EXPECT_EQ(fromUdev, fromSysfs) << "both readers agree on what is a real port";
  for (const std::string& name : fromUdev) {
    EXPECT_NE(name.rfind("tty", 0), std::string::npos);
    EXPECT_NE(name, "tty0");
    EXPECT_NE(name, "ptmx");
  }
}

// Under umockdev-run with two_adapters.umockdev (the "ports.udev_testbed" test): libudev reads a
// mocked device tree with database names. Skipped when run any other way.
TEST(UdevTestbed, ListsTheMockedAdaptersWithDatabaseNames) {
  if (!std::getenv("UMOCKDEV_DIR")) GTEST_SKIP() << "only under umockdev-run";
  auto tree = UdevDeviceTree::Create();
  ASSERT_NE(tree, nullptr);
  const std::vector<TtyDevice> expected = {
      // ttyS1 (port type 0) and the virtual console tty0 are left out.
      {"ttyS0", "/dev/ttyS0", std::nullopt},
      {"ttyUSB0", "/dev/ttyUSB0",
       UsbAdapter{"Future Technology Devices International, Ltd", "FT232 Serial (UART) IC",
                  "A10K3XYZ", "pci-0000:00:14.0-usb-0:2:1.0"}},
      // Not in the hardware database and no ID_PATH: udev's own names, the USB device's name.
      {"ttyUSB1", "/dev/ttyUSB1", UsbAdapter{"1a86", "USB_Serial", "", "usb-1-3"}},
  };
  EXPECT_EQ(tree->SerialDevices(), expected);
}

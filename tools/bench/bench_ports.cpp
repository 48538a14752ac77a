// Cost of listing the serial ports (what "刷新", a plug event and each reconnect look do): a
// sysfs tree generated with 0 and 255 USB adapters, the whole listing with COM numbers from the
// state file, and this machine's own tree through libudev. No device is opened.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ports/port_list.h"
#include "ports/sysfs_device_tree.h"
#include "ports/udev_device_tree.h"

namespace {

using namespace tarnwick;
namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& text) {
  std::ofstream(file) << text << "\n";
}

// root/class/tty/ttyUSBk -> root/devices/.../usb1/1-k/1-k:1.0/ttyUSBk/tty/ttyUSBk, as the
// kernel lays out USB serial adapters, each with its own serial number.
fs::path MakeTree(int ports) {
  const fs::path root =
      fs::temp_directory_path() /
      ("tarnwick-bench-sysfs-" + std::to_string(::getpid()) + "-" + std::to_string(ports));
  fs::remove_all(root);
  fs::create_directories(root / "class/tty");
  for (int k = 0; k < ports; ++k) {
    const std::string name = "ttyUSB" + std::to_string(k);
    const fs::path usb = root / "devices/pci0000:00/0000:00:14.0/usb1" / ("1-" + std::to_string(k));
    const fs::path iface = usb / ("1-" + std::to_string(k) + ":1.0");
    const fs::path tty = iface / name / "tty" / name;
    fs::create_directories(tty);
    Write(usb / "idVendor", "0403");
    Write(usb / "idProduct", "6001");
    Write(usb / "manufacturer", "FTDI");
    Write(usb / "product", "FT232R USB UART");
    Write(usb / "serial", "A" + std::to_string(100000 + k));
    fs::create_directory_symlink(fs::path("../../..") / name, tty / "device");
    fs::create_directory_symlink(fs::relative(tty, root / "class/tty"), root / "class/tty" / name);
  }
  return root;
}

void BM_SysfsScan(benchmark::State& state) {
  const fs::path root = MakeTree(static_cast<int>(state.range(0)));
  SysfsDeviceTree tree(root.string());
  std::size_t found = 0;
  for (auto _ : state) found = tree.SerialDevices().size();
  state.counters["ports"] = static_cast<double>(found);
  fs::remove_all(root);
}
BENCHMARK(BM_SysfsScan)->Arg(0)->Arg(255)->Unit(benchmark::kMillisecond);

// The whole list the page shows: scan, COM numbers (read from the state file), sort.
void BM_ListPorts(benchmark::State& state) {
  const fs::path root = MakeTree(static_cast<int>(state.range(0)));
  SysfsDeviceTree tree(root.string());
  const PortPlaces places{"", (root / "com-numbers").string()};
  (void)ListPorts(tree, places);  // the first sight assigns and writes; later ones only read
  std::size_t listed = 0;
  for (auto _ : state) listed = ListPorts(tree, places).ports.size();
  state.counters["listed"] = static_cast<double>(listed);
  fs::remove_all(root);
}
BENCHMARK(BM_ListPorts)->Arg(0)->Arg(255)->Unit(benchmark::kMillisecond);

void BM_UdevScanThisMachine(benchmark::State& state) {
  auto tree = UdevDeviceTree::Create();
  if (!tree) {
    state.SkipWithError("no libudev");
    return;
  }
  std::size_t found = 0;
  for (auto _ : state) found = tree->SerialDevices().size();
  state.counters["ports"] = static_cast<double>(found);
}
BENCHMARK(BM_UdevScanThisMachine)->Unit(benchmark::kMillisecond);

void BM_SysfsScanThisMachine(benchmark::State& state) {
  SysfsDeviceTree tree("/sys");
  std::size_t found = 0;
  for (auto _ : state) found = tree.SerialDevices().size();
  state.counters["ports"] = static_cast<double>(found);
}
BENCHMARK(BM_SysfsScanThisMachine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

#include "ports/sysfs_device_tree.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace tarnwick {

namespace fs = std::filesystem;

namespace {

// The first line of a sysfs attribute, without the line break; empty when there is none.
std::string Attribute(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  if (in) std::getline(in, line);
  while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
  return line;
}

// The USB device (the folder with idVendor) above a tty's device, if it sits on USB.
std::optional<UsbAdapter> UsbAbove(const fs::path& device, const fs::path& root) {
  std::error_code ec;
  fs::path at = fs::canonical(device, ec);
  if (ec) return std::nullopt;
  const std::string top = fs::canonical(root, ec).string();
  for (int depth = 0; depth < 8 && at.string().size() > top.size();
       ++depth, at = at.parent_path()) {
    if (!fs::exists(at / "idVendor", ec)) continue;
    UsbAdapter usb;
    usb.vendor = Attribute(at / "manufacturer");
    usb.product = Attribute(at / "product");
    if (usb.vendor.empty()) usb.vendor = Attribute(at / "idVendor");
    if (usb.product.empty()) usb.product = Attribute(at / "idProduct");
    usb.serial = Attribute(at / "serial");
    usb.busPath = "usb-" + at.filename().string();
    return usb;
  }
  return std::nullopt;
}

}  // namespace

std::vector<TtyDevice> SysfsDeviceTree::SerialDevices() {
  std::vector<TtyDevice> out;
  std::error_code ec;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(fs::path(root_) / "class/tty", ec)) {
    const fs::path dir = entry.path();
    std::error_code e;
    // Virtual consoles and ptys have no device behind them.
    if (!fs::exists(dir / "device", e)) continue;
    // A ttyS node the kernel made without a UART reports port type 0.
    if (fs::exists(dir / "type", e) && Attribute(dir / "type") == "0") continue;
    const std::string name = dir.filename().string();
    out.push_back({name, "/dev/" + name, UsbAbove(dir / "device", root_)});
  }
  std::sort(out.begin(), out.end(),
            [](const TtyDevice& a, const TtyDevice& b) { return a.name < b.name; });
  return out;
}

}  // namespace tarnwick

#include "ports/udev_device_tree.h"

#include <algorithm>
#include <cstring>

#if TARNWICK_HAVE_UDEV
#include <libudev.h>
#endif

namespace tarnwick {

#if TARNWICK_HAVE_UDEV

namespace {

std::string Text(const char* value) {
  return value ? std::string(value) : std::string();
}

// A property from udev's database, else the next one, else a sysfs attribute of `attrs`.
std::string FirstOf(udev_device* dev, std::initializer_list<const char*> properties,
                    udev_device* attrs, const char* attribute) {
  for (const char* p : properties) {
    if (std::string v = Text(udev_device_get_property_value(dev, p)); !v.empty()) return v;
  }
  return attrs && attribute ? Text(udev_device_get_sysattr_value(attrs, attribute)) : "";
}

std::optional<UsbAdapter> UsbOf(udev_device* tty) {
  udev_device* usb = udev_device_get_parent_with_subsystem_devtype(tty, "usb", "usb_device");
  if (!usb) return std::nullopt;  // owned by tty
  UsbAdapter a;
  a.vendor = FirstOf(tty, {"ID_VENDOR_FROM_DATABASE", "ID_VENDOR"}, usb, "manufacturer");
  a.product = FirstOf(tty, {"ID_MODEL_FROM_DATABASE", "ID_MODEL"}, usb, "product");
  if (a.vendor.empty()) a.vendor = Text(udev_device_get_sysattr_value(usb, "idVendor"));
  if (a.product.empty()) a.product = Text(udev_device_get_sysattr_value(usb, "idProduct"));
  a.serial = FirstOf(tty, {"ID_SERIAL_SHORT"}, usb, "serial");
  a.busPath = Text(udev_device_get_property_value(tty, "ID_PATH"));
  // Without the database: the USB device's kernel name, as the plain sysfs reader gives it.
  if (a.busPath.empty()) a.busPath = "usb-" + Text(udev_device_get_sysname(usb));
  return a;
}

}  // namespace

std::unique_ptr<UdevDeviceTree> UdevDeviceTree::Create() {
  struct udev* context = udev_new();
  if (!context) return nullptr;
  return std::unique_ptr<UdevDeviceTree>(new UdevDeviceTree(context));
}

UdevDeviceTree::~UdevDeviceTree() {
  udev_unref(udev_);
}

std::vector<TtyDevice> UdevDeviceTree::SerialDevices() {
  std::vector<TtyDevice> out;
  udev_enumerate* e = udev_enumerate_new(udev_);
  if (!e) return out;
  udev_enumerate_add_match_subsystem(e, "tty");
  udev_enumerate_scan_devices(e);
  udev_list_entry* entry = nullptr;
  udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(e)) {
    const char* syspath = udev_list_entry_get_name(entry);
    // Virtual consoles and ptys, most of the list: passed over before any device is made.
    if (!syspath || std::strstr(syspath, "/devices/virtual/")) continue;
    udev_device* dev = udev_device_new_from_syspath(udev_, syspath);
    if (!dev) continue;
    const char* node = udev_device_get_devnode(dev);
    const char* type = udev_device_get_sysattr_value(dev, "type");
    // Virtual consoles and ptys have no parent device; ttyS without a UART has type 0.
    const bool real = node && udev_device_get_parent(dev) && !(type && std::strcmp(type, "0") == 0);
    if (real) out.push_back({Text(udev_device_get_sysname(dev)), node, UsbOf(dev)});
    udev_device_unref(dev);
  }
  udev_enumerate_unref(e);
  std::sort(out.begin(), out.end(),
            [](const TtyDevice& a, const TtyDevice& b) { return a.name < b.name; });
  return out;
}

#else

std::unique_ptr<UdevDeviceTree> UdevDeviceTree::Create() {
  return nullptr;
}
UdevDeviceTree::~UdevDeviceTree() = default;
std::vector<TtyDevice> UdevDeviceTree::SerialDevices() {
  return {};
}

#endif

}  // namespace tarnwick

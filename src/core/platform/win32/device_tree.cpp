/*
 * Lists the machine's serial ports by joining two sources that Windows keeps apart. The registry
 * decides which ports are listed; SetupAPI adds maker, label and bus path, matched by COM name, so
 * a port it knows but the registry lacks is left out. Where a source cannot be opened its part is
 * simply empty and no error is reported. Nothing is kept between calls, so each listing reads both
 * sources afresh.
 */
#include "ports/device_tree.h"

#include <windows.h>
// Before devguid.h, which then defines the class GUIDs here.
#include <devguid.h>
#include <initguid.h>
#include <setupapi.h>

#include <algorithm>
#include <map>

#include "wide_text.h"

namespace tarnwick {

namespace {

// The serial ports Windows knows: the registry's SERIALCOMM map (every driver that makes a COM
// port enters it, Wine's too), named as the device manager names them where SetupAPI knows the
// device ("USB-SERIAL CH340 (COM5)"). No device is opened.
class RegistryDeviceTree : public DeviceTree {
 public:
  std::vector<TtyDevice> SerialDevices() override {
    std::map<std::string, UsbAdapter> known = KnownPorts();
    std::vector<TtyDevice> out;
    for (const std::string& name : MappedPorts()) {
      TtyDevice device{name, "\\\\.\\" + name, std::nullopt};
      // A port that SetupAPI does not know keeps usb empty but is listed all the same.
      if (auto it = known.find(name); it != known.end()) device.usb = it->second;
      out.push_back(std::move(device));
    }
    // Shorter names first puts the numbers in order: COM9 has 4 characters and COM10 has 5, while
    // plain text order would put COM10 first.
    std::sort(out.begin(), out.end(), [](const TtyDevice& a, const TtyDevice& b) {
      return a.name.size() != b.name.size() ? a.name.size() < b.name.size() : a.name < b.name;
    });
    return out;
  }

 private:
  static std::vector<std::string> MappedPorts() {
    std::vector<std::string> names;
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ,
                        &key) != ERROR_SUCCESS) {
      return names;
    }
    for (DWORD i = 0;; ++i) {
      wchar_t value[256];
      // Counted in characters, while dataSize is in bytes. RegEnumValueW overwrites both with the
      // lengths it found, so they are set anew for each entry.
      DWORD valueSize = 256;
      wchar_t data[64];
      DWORD dataSize = sizeof data;
      DWORD type = 0;
      const LONG rc = ::RegEnumValueW(key, i, value, &valueSize, nullptr, &type,
                                      reinterpret_cast<BYTE*>(data), &dataSize);
      if (rc == ERROR_NO_MORE_ITEMS) break;
      if (rc != ERROR_SUCCESS || type != REG_SZ) continue;
      // The stored length may include a terminating zero: COM5 with one is 10 bytes, so 5
      // characters, and the loop below cuts it to 4.
      std::wstring port(data, dataSize / sizeof(wchar_t));
      while (!port.empty() && port.back() == L'\0') port.pop_back();
      if (!port.empty()) names.push_back(win32::Utf8(port));
    }
    ::RegCloseKey(key);
    return names;
  }

  // Ports class devices that are present, by their COM name. A device on USB gets its instance
  // path ("USB\VID_1A86&PID_7523\5&2A...") as the socket it sits in.
  static std::map<std::string, UsbAdapter> KnownPorts() {
    std::map<std::string, UsbAdapter> out;
    const HDEVINFO set =
        ::SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    if (set == INVALID_HANDLE_VALUE) return out;
    SP_DEVINFO_DATA info{};
    info.cbSize = sizeof info;
    for (DWORD i = 0; ::SetupDiEnumDeviceInfo(set, i, &info); ++i) {
      const std::string port = PortName(set, info);
      if (port.empty()) continue;
      UsbAdapter adapter;
      adapter.vendor = Property(set, info, SPDRP_MFG);
      adapter.product = Property(set, info, SPDRP_FRIENDLYNAME);
      wchar_t id[512];
      if (::SetupDiGetDeviceInstanceIdW(set, &info, id, 512, nullptr)) {
        const std::string instance = win32::Utf8(id);
        // Some adapters' ports are listed under FTDIBUS, the bus of their own driver, rather than
        // directly under USB.
        if (instance.rfind("USB\\", 0) == 0 || instance.rfind("FTDIBUS\\", 0) == 0) {
          adapter.busPath = instance;
        }
      }
      // A maker alone makes no entry: it takes a label or a bus path.
      if (!adapter.product.empty() || !adapter.busPath.empty()) out[port] = adapter;
    }
    ::SetupDiDestroyDeviceInfoList(set);
    return out;
  }

  // The buffer starts zeroed and the call is told 2 bytes less than its size, so the last
  // character stays zero and the text ends even where the stored string has no terminator.
  static std::string Property(HDEVINFO set, SP_DEVINFO_DATA& info, DWORD which) {
    wchar_t text[256] = {};
    DWORD type = 0;
    if (!::SetupDiGetDeviceRegistryPropertyW(
            set, &info, which, &type, reinterpret_cast<BYTE*>(text), sizeof text - 2, nullptr) ||
        type != REG_SZ) {
      return {};
    }
    return win32::Utf8(text);
  }

  static std::string PortName(HDEVINFO set, SP_DEVINFO_DATA& info) {
    const HKEY key = ::SetupDiOpenDevRegKey(set, &info, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    // Failure here is INVALID_HANDLE_VALUE, not a null key.
    if (key == INVALID_HANDLE_VALUE) return {};
    wchar_t name[64] = {};
    DWORD size = sizeof name - 2;
    DWORD type = 0;
    std::string out;
    if (::RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(name),
                           &size) == ERROR_SUCCESS &&
        type == REG_SZ) {
      out = win32::Utf8(name);
    }
    ::RegCloseKey(key);
    return out;
  }
};

}  // namespace

std::unique_ptr<DeviceTree> MakeSystemDeviceTree() {
  return std::make_unique<RegistryDeviceTree>();
}

}  // namespace tarnwick

/*
 * Matches COM numbers with serial devices, for the whole list or for a single number. Links in the
 * ports folder come first, then numbers remembered by USB identity in the state file, then the
 * fixed names. ListPorts may assign new numbers and write that file, while AssignedComDevice and
 * IdentifyCom look numbers up without saving. Nothing is held here between calls: the state file
 * carries the assignments from one to the next.
 */
#include "ports/port_list.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "link/com_names.h"
#include "ports/com_numbers.h"

namespace tarnwick {

namespace fs = std::filesystem;

namespace {

// ttyS0..31 = COM1..32, ttyUSB0..31 = COM33..64, ttyACM0..31 = COM65..96; a Windows port
// ("COM5") keeps the number Windows gave it; 0 for other names.
int FixedNumber(const std::string& name) {
  struct Range {
    int first;
    const char* prefix;
    int count;
  };
  // The COM row starts at 0 and has one entry more than kMaxComNumber, so the digits are the
  // number itself and COM0 comes out as 0, the value for no number.
  static constexpr Range kTable[] = {
      {1, "ttyS", 32}, {33, "ttyUSB", 32}, {65, "ttyACM", 32}, {0, "COM", kMaxComNumber + 1}};
  // A prefix with nothing after it is no match. The limit of three digits keeps stoi in range, and
  // k counts from 0: "ttyUSB3" gives 33 + 3 = 36, while "ttyUSB32" fails 32 < 32 and gives 0.
  for (const Range& r : kTable) {
    const std::string prefix = r.prefix;
    if (name.compare(0, prefix.size(), prefix) != 0 || name.size() == prefix.size()) continue;
    const std::string digits = name.substr(prefix.size());
    if (digits.size() > 3 || !std::all_of(digits.begin(), digits.end(), ::isdigit)) return 0;
    const int k = std::stoi(digits);
    return k < r.count ? r.first + k : 0;
  }
  return 0;
}

// Follows links down to the real node. A path that cannot be resolved comes back unchanged, so it
// can still be compared as text.
std::string Canonical(const std::string& path) {
  std::error_code ec;
  const fs::path p = fs::canonical(path, ec);
  return ec ? path : p.string();
}

// Tries the tree's spelling first, then its resolved form, because callers pass a resolved path
// while the tree may name a link.
const TtyDevice* ByNode(const std::vector<TtyDevice>& devices, const std::string& node) {
  for (const TtyDevice& d : devices) {
    if (d.node == node || Canonical(d.node) == node) return &d;
  }
  return nullptr;
}

// comN links whose target exists, by number.
std::map<int, std::string> OverrideLinks(const std::string& folder) {
  std::map<int, std::string> out;
  if (folder.empty()) return out;
  std::error_code ec;
  // With `ec` passed, a folder that cannot be opened yields an empty range and so no links.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    // Four to six characters leave one to three digits, which keeps digits[0] and stoi valid. With
    // leading zeros refused below, "com5" counts and "com05" does not, so two links cannot claim
    // one number.
    if (name.size() < 4 || name.size() > 6 || name.compare(0, 3, "com") != 0) continue;
    const std::string digits = name.substr(3);
    if (!std::all_of(digits.begin(), digits.end(), ::isdigit) || digits[0] == '0') continue;
    const int n = std::stoi(digits);
    std::error_code e;
    // symlink_status looks at the entry itself, so a plain file called com5 is passed over.
    if (n < 1 || n > kMaxComNumber || !fs::is_symlink(entry.symlink_status(e))) continue;
    if (!fs::exists(entry.path(), e)) continue;  // a dangling link leads nowhere
    out[n] = entry.path().string();
  }
  return out;
}

}  // namespace

// Separators are added only between parts that exist. Vendor "A", product "B", serial "12" and
// target /dev/ttyUSB0 give the lines "A B", "S/N 12" and "/dev/ttyUSB0"; a serial alone starts
// without a blank line.
std::string PortInfo::Description() const {
  std::string out;
  if (usb) {
    out = usb->vendor;
    if (!usb->product.empty()) out += (out.empty() ? "" : " ") + usb->product;
    if (!usb->serial.empty()) out += (out.empty() ? "" : "\n") + std::string("S/N ") + usb->serial;
    if (!out.empty()) out += "\n";
  }
  out += target.empty() ? device : target;
  return out;
}

PortListing ListPorts(DeviceTree& tree, const PortPlaces& places) {
  PortListing listing;
  const std::vector<TtyDevice> devices = tree.SerialDevices();
  const std::map<int, std::string> links = OverrideLinks(places.portsFolder);

  for (const auto& [n, link] : links) {
    PortInfo info{n, link, Canonical(link), std::nullopt};
    if (const TtyDevice* d = ByNode(devices, info.target)) info.usb = d->usb;
    listing.ports.push_back(std::move(info));
  }

  std::set<int> taken{kDemoCom};
  for (const auto& [n, link] : links) taken.insert(n);
  ComNumbers::Loaded state;
  if (!places.comNumbersFile.empty()) state = ComNumbers::Load(places.comNumbersFile);
  listing.problem = state.problem;
  ComNumbers& numbers = state.numbers;

  // A linked device is not skipped here: with com5 pointing at /dev/ttyUSB0, the list can hold it
  // as 5 and again under its own number.
  for (const TtyDevice& d : devices) {
    int n = 0;
    const std::string identity = d.usb ? d.usb->Identity() : std::string();
    if (!identity.empty() && !places.comNumbersFile.empty()) {
      n = numbers.Assign(identity, taken);
      // A link made since the number was given wins; the adapter keeps its number for later.
      if (links.count(n)) n = 0;
    }
    // Reached by devices without a USB identity and by adapters whose number a link has claimed:
    // ttyUSB0 then shows as COM33. If that number is linked too, the device is left out.
    if (n == 0) n = FixedNumber(d.name);
    if (n == 0 || links.count(n)) continue;
    listing.ports.push_back({n, d.node, d.node, d.usb});
  }
  std::stable_sort(listing.ports.begin(), listing.ports.end(),
                   [](const PortInfo& a, const PortInfo& b) { return a.number < b.number; });

  if (numbers.Changed() && !places.comNumbersFile.empty()) {
    if (!state.problem.empty()) {
      // Keep what could not be read beside the clean file, so nothing is lost.
      std::error_code ec;
      fs::copy_file(places.comNumbersFile, places.comNumbersFile + ".bad",
                    fs::copy_options::overwrite_existing, ec);
    }
    // A failed save replaces the load problem, as the listing carries one text.
    if (auto saved = numbers.Save(places.comNumbersFile); !saved.ok()) {
      listing.problem = saved.error().reason;
    }
  }
  return listing;
}

std::string AssignedComDevice(int n, DeviceTree& tree, const std::string& comNumbersFile) {
  if (n < kFirstAssignedCom || n > kLastAssignedCom || comNumbersFile.empty()) return {};
  const std::string identity = ComNumbers::Load(comNumbersFile).numbers.IdentityAt(n);
  if (identity.empty()) return {};
  // Identities are compared, not node names, so the adapter is found even after it returns under
  // another ttyUSB number.
  for (const TtyDevice& d : tree.SerialDevices()) {
    if (d.usb && d.usb->Identity() == identity) return d.node;
  }
  return {};
}

std::optional<PortIdentity> IdentifyCom(int n, DeviceTree& tree, const PortPlaces& places) {
  std::error_code ec;
  std::string path;
  if (!places.portsFolder.empty()) {
    const fs::path link = fs::path(places.portsFolder) / ("com" + std::to_string(n));
    // A link counts here even when its target is gone. The name then reads as absent instead of
    // falling back to the assigned adapter.
    if (fs::is_symlink(fs::symlink_status(link, ec))) path = link.string();
  }
  if (path.empty() && n >= kFirstAssignedCom && !places.comNumbersFile.empty()) {
    // Found in the tree means plugged in.
    const std::string identity = ComNumbers::Load(places.comNumbersFile).numbers.IdentityAt(n);
    // A number without an assignment ends the search; it does not fall through to the fixed names.
    if (identity.empty()) return std::nullopt;
    for (const TtyDevice& d : tree.SerialDevices()) {
      if (d.usb && d.usb->Identity() == identity) return PortIdentity{identity, d.node};
    }
    return std::nullopt;
  }
  if (path.empty()) path = ComDevicePath(n);
  if (path.empty()) return std::nullopt;
  if (!fs::exists(path, ec)) {
    // A device the file system does not show (Windows' \\.\COMn) is there while the system
    // lists it.
    for (const TtyDevice& d : tree.SerialDevices()) {
      if (d.node == path) return PortIdentity{d.usb ? d.usb->Identity() : std::string(), path};
    }
    return std::nullopt;
  }
  PortIdentity id{{}, path};
  const std::string node = Canonical(path);
  // A pseudo-terminal is in no device tree: spare the scan.
  if (node.rfind("/dev/pts/", 0) == 0) return id;
  if (const TtyDevice* d = ByNode(tree.SerialDevices(), node); d && d->usb) {
    id.usb = d->usb->Identity();
  }
  return id;
}

}  // namespace tarnwick

#pragma once
// Plug and unplug news for serial devices: a waitable the owner watches (no polling loop) and
// the next event once it is signalled. The system's source is a udev monitor on Linux and the
// device-change messages on Windows; tests feed one of their own.
#include <memory>
#include <optional>
#include <string>

namespace tarnwick {

struct HotplugEvent {
  enum class Action { Add, Remove, Change };
  Action action = Action::Change;
  std::string name;  // "ttyUSB0"
  std::string node;  // "/dev/ttyUSB0"; may be empty
  bool operator==(const HotplugEvent&) const = default;
};

class HotplugSource {
 public:
  virtual ~HotplugSource() = default;
  // Readable (a descriptor) or set (an event handle's value, on Windows) when an event waits.
  virtual int Fd() const = 0;
  // The next waiting event; nothing when none waits (never blocks).
  virtual std::optional<HotplugEvent> Next() = 0;
};

// udev's monitor on the tty subsystem, or Windows' device-change messages; null where neither
// is to be had (a container without udev): there the list is only refreshed by hand.
std::unique_ptr<HotplugSource> MakeSystemHotplugSource();

}  // namespace tarnwick

/*
 * Turns udev's announcements about tty devices into HotplugEvent values. The factory sets up a
 * monitor on the daemon's netlink group and hands it, with its context, to a source that owns
 * both; a caller can poll the source's descriptor and then take events with Next. A build without
 * udev, or a system without its daemon, gets a null source.
 */
#include <unistd.h>

#include "ports/hotplug_source.h"

#if TARNWICK_HAVE_UDEV
#include <libudev.h>

#include <cstring>
#endif

namespace tarnwick {

#if TARNWICK_HAVE_UDEV

namespace {

class UdevHotplugSource : public HotplugSource {
 public:
  UdevHotplugSource(struct udev* context, udev_monitor* monitor)
      : udev_(context), monitor_(monitor) {}
  ~UdevHotplugSource() override {
    udev_monitor_unref(monitor_);
    udev_unref(udev_);
  }
  int Fd() const override { return udev_monitor_get_fd(monitor_); }
  std::optional<HotplugEvent> Next() override {
    udev_device* dev = udev_monitor_receive_device(monitor_);
    if (!dev) return std::nullopt;
    HotplugEvent e;
    // Actions other than add and remove, such as change, leave e.action as HotplugEvent
    // initialises it.
    const char* action = udev_device_get_action(dev);
    if (action && std::strcmp(action, "add") == 0) e.action = HotplugEvent::Action::Add;
    if (action && std::strcmp(action, "remove") == 0) e.action = HotplugEvent::Action::Remove;
    if (const char* name = udev_device_get_sysname(dev)) e.name = name;
    if (const char* node = udev_device_get_devnode(dev)) e.node = node;
    udev_device_unref(dev);
    return e;
  }

 private:
  struct udev* udev_;
  udev_monitor* monitor_;
};

}  // namespace

std::unique_ptr<HotplugSource> MakeSystemHotplugSource() {
  // Without a running udev daemon no event ever arrives: do without rather than wait in vain.
  if (::access("/run/udev/control", F_OK) != 0) return nullptr;
  struct udev* context = udev_new();
  if (!context) return nullptr;
  udev_monitor* monitor = udev_monitor_new_from_netlink(context, "udev");
  // The filter goes in before receiving starts, so that events of other subsystems are not queued
  // in between.
  if (!monitor || udev_monitor_filter_add_match_subsystem_devtype(monitor, "tty", nullptr) < 0 ||
      udev_monitor_enable_receiving(monitor) < 0) {
    if (monitor) udev_monitor_unref(monitor);
    udev_unref(context);
    return nullptr;
  }
  // From here the source holds the references to both objects; the failure paths above had to drop
  // them by hand.
  return std::make_unique<UdevHotplugSource>(context, monitor);
}

#else

std::unique_ptr<HotplugSource> MakeSystemHotplugSource() {
  return nullptr;
}

#endif

}  // namespace tarnwick

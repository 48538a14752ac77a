#include "ports/hotplug_source.h"

#include <windows.h>
// After windows.h, which it needs.
#include <dbt.h>

#include <deque>
#include <future>
#include <mutex>
#include <thread>

#include "wide_text.h"

namespace tarnwick {
namespace {

// Windows tells a window of devices coming and going (WM_DEVICECHANGE). A hidden message-only
// window on a thread of its own listens for every device interface, since a USB serial adapter
// does not always announce the COM port interface, and each arrival or removal is queued and
// sets a manual-reset event: the waitable the owner watches as it watches udev's descriptor.
// The event stays set while anything is queued.
class DeviceChangeSource : public HotplugSource {
 public:
  DeviceChangeSource() : event_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    std::promise<HWND> ready;
    std::future<HWND> window = ready.get_future();
    thread_ = std::thread([this, &ready] { Run(ready); });
    window_ = window.get();
  }

  ~DeviceChangeSource() override {
    if (window_) ::PostMessageW(window_, WM_CLOSE, 0, 0);
    thread_.join();
    if (event_) ::CloseHandle(event_);
  }

  bool Ok() const { return event_ && window_; }

  int Fd() const override { return Ok() ? HandleToLong(event_) : -1; }

  std::optional<HotplugEvent> Next() override {
    std::lock_guard lock(lock_);
    if (queue_.empty()) {
      ::ResetEvent(event_);
      return std::nullopt;
    }
    HotplugEvent event = std::move(queue_.front());
    queue_.pop_front();
    if (queue_.empty()) ::ResetEvent(event_);
    return event;
  }

 private:
  static constexpr const wchar_t* kClassName = L"TarnwickDeviceChange";

  void Run(std::promise<HWND>& ready) {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSW type{};
    type.lpfnWndProc = &DeviceChangeSource::WindowProc;
    type.hInstance = instance;
    type.lpszClassName = kClassName;
    ::RegisterClassW(&type);  // fails harmlessly when a second source registered it already
    const HWND window = ::CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                          instance, nullptr);
    if (!window) {
      ready.set_value(nullptr);
      return;
    }
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    DEV_BROADCAST_DEVICEINTERFACE_W filter{};
    filter.dbcc_size = sizeof filter;
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    notification_ = ::RegisterDeviceNotificationW(
        window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE | DEVICE_NOTIFY_ALL_INTERFACE_CLASSES);
    ready.set_value(window);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
  }

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<DeviceChangeSource*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
      case WM_DEVICECHANGE:
        if (self && (wParam == DBT_DEVICEARRIVAL || wParam == DBT_DEVICEREMOVECOMPLETE)) {
          self->Queue(wParam == DBT_DEVICEARRIVAL ? HotplugEvent::Action::Add
                                                  : HotplugEvent::Action::Remove,
                      reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam));
        }
        return TRUE;
      case WM_DESTROY:
        if (self && self->notification_) ::UnregisterDeviceNotification(self->notification_);
        ::PostQuitMessage(0);
        return 0;
      default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
  }

  void Queue(HotplugEvent::Action action, const DEV_BROADCAST_HDR* header) {
    HotplugEvent event;
    event.action = action;
    if (header && header->dbch_devicetype == DBT_DEVTYP_PORT) {
      event.name = win32::Utf8(reinterpret_cast<const DEV_BROADCAST_PORT_W*>(header)->dbcp_name);
    } else if (header && header->dbch_devicetype == DBT_DEVTYP_DEVICEINTERFACE) {
      event.name =
          win32::Utf8(reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(header)->dbcc_name);
    }
    std::lock_guard lock(lock_);
    queue_.push_back(std::move(event));
    ::SetEvent(event_);
  }

  HANDLE event_;
  HWND window_ = nullptr;
  HDEVNOTIFY notification_ = nullptr;
  std::thread thread_;
  std::mutex lock_;
  std::deque<HotplugEvent> queue_;
};

}  // namespace

std::unique_ptr<HotplugSource> MakeSystemHotplugSource() {
  auto source = std::make_unique<DeviceChangeSource>();
  if (!source->Ok()) return nullptr;
  return source;
}

}  // namespace tarnwick

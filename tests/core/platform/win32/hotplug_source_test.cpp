// Windows' hot-plug source: device-change messages sent to its hidden window come out of Next()
// in order, and its waitable is set exactly while something is queued. The messages are sent
// as the system would send them; SendMessage returns once the window's thread handled one, so
// nothing here waits on time.
#include <windows.h>
// After windows.h, which it needs.
#include <dbt.h>
#include <gtest/gtest.h>

#include <cwchar>
#include <vector>

#include "ports/hotplug_source.h"

namespace tarnwick {
namespace {

HWND SourceWindow() {
  return ::FindWindowExW(HWND_MESSAGE, nullptr, L"TarnwickDeviceChange", nullptr);
}

bool IsSet(int waitable) {
  return ::WaitForSingleObject(LongToHandle(waitable), 0) == WAIT_OBJECT_0;
}

// A port's arrival or removal as Windows broadcasts it: the header with the name after it.
void Announce(HWND window, WPARAM what, const wchar_t* port) {
  const std::size_t length = std::wcslen(port);
  std::vector<char> buffer(sizeof(DEV_BROADCAST_PORT_W) + length * sizeof(wchar_t));
  auto* header = reinterpret_cast<DEV_BROADCAST_PORT_W*>(buffer.data());
  header->dbcp_size = static_cast<DWORD>(buffer.size());
  header->dbcp_devicetype = DBT_DEVTYP_PORT;
  std::wmemcpy(header->dbcp_name, port, length + 1);
  ::SendMessageW(window, WM_DEVICECHANGE, what, reinterpret_cast<LPARAM>(header));
}

TEST(SystemHotplugSource, PortsComeAndGoInOrderWhileTheWaitableFollowsTheQueue) {
  std::unique_ptr<HotplugSource> source = MakeSystemHotplugSource();
  ASSERT_NE(source, nullptr);
  ASSERT_GE(source->Fd(), 0);
  EXPECT_FALSE(IsSet(source->Fd()));
  EXPECT_EQ(source->Next(), std::nullopt);

  const HWND window = SourceWindow();
  ASSERT_NE(window, nullptr);
  Announce(window, DBT_DEVICEARRIVAL, L"COM7");
  // Asking whether a device may go is not news of one going.
  Announce(window, DBT_DEVICEQUERYREMOVE, L"COM7");
  Announce(window, DBT_DEVICEREMOVECOMPLETE, L"COM12");

  EXPECT_TRUE(IsSet(source->Fd()));
  EXPECT_EQ(source->Next(), (HotplugEvent{HotplugEvent::Action::Add, "COM7", ""}));
  EXPECT_TRUE(IsSet(source->Fd())) << "one event still waits";
  EXPECT_EQ(source->Next(), (HotplugEvent{HotplugEvent::Action::Remove, "COM12", ""}));
  EXPECT_FALSE(IsSet(source->Fd()));
  EXPECT_EQ(source->Next(), std::nullopt);
}

TEST(SystemHotplugSource, SeveralSourcesLiveSideBySideAndStopWithEventsQueued) {
  std::unique_ptr<HotplugSource> first = MakeSystemHotplugSource();
  std::unique_ptr<HotplugSource> second = MakeSystemHotplugSource();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first->Fd(), second->Fd());
  Announce(SourceWindow(), DBT_DEVICEARRIVAL, L"COM3");
  EXPECT_TRUE(IsSet(first->Fd()) || IsSet(second->Fd()));
  first.reset();  // its window's thread ends with an event still queued
  second.reset();
}

}  // namespace
}  // namespace tarnwick

#include "stop_signal.h"

#include <windows.h>

#include <algorithm>
#include <atomic>

namespace tarnwick::cli {

// Ctrl-C, Ctrl-Break and closing the console window reach a console control handler, which
// sets an event while the stops are held and otherwise lets Windows end the program. The
// handler is a plain function, so the one StopSignal of the program is found through a
// file-local pointer; a second StopSignal leaves the first one's handler in place.
struct StopSignal::State {
  HANDLE event = nullptr;  // manual-reset: set until taken
  std::atomic<bool> held{false};
};

namespace {

std::atomic<StopSignal::State*> current{nullptr};

BOOL WINAPI OnConsoleControl(DWORD type) {
  if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT && type != CTRL_CLOSE_EVENT) return FALSE;
  StopSignal::State* state = current.load();
  if (state == nullptr || !state->held.load()) return FALSE;
  ::SetEvent(state->event);
  return TRUE;
}

}  // namespace

StopSignal::StopSignal() : state_(std::make_unique<State>()) {
  state_->event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  State* none = nullptr;
  if (state_->event != nullptr && current.compare_exchange_strong(none, state_.get())) {
    ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
  }
}

StopSignal::~StopSignal() {
  State* mine = state_.get();
  if (current.compare_exchange_strong(mine, nullptr)) {
    ::SetConsoleCtrlHandler(OnConsoleControl, FALSE);
  }
  if (state_->event != nullptr) ::CloseHandle(state_->event);
}

bool StopSignal::Hold() {
  if (current.load() != state_.get()) return false;
  state_->held = true;
  return true;
}

void StopSignal::Release() {
  state_->held = false;
}

bool StopSignal::Take() {
  if (state_->event == nullptr || ::WaitForSingleObject(state_->event, 0) != WAIT_OBJECT_0) {
    return false;
  }
  ::ResetEvent(state_->event);
  return true;
}

StopSignal::Woken StopSignal::Sleep(int bell, StopSignal* stops, std::chrono::milliseconds limit) {
  HANDLE handles[2];
  DWORD count = 0;
  const HANDLE bellHandle = bell >= 0 ? LongToHandle(bell) : nullptr;
  const HANDLE stopHandle = stops ? stops->state_->event : nullptr;
  if (bellHandle) handles[count++] = bellHandle;
  if (stopHandle) handles[count++] = stopHandle;
  const DWORD timeout =
      static_cast<DWORD>(std::clamp<std::chrono::milliseconds::rep>(limit.count(), 0, 60'000));
  Woken woken;
  if (count == 0) {
    ::Sleep(timeout);
    return woken;
  }
  const DWORD woke = ::WaitForMultipleObjects(count, handles, FALSE, timeout);
  if (woke == WAIT_TIMEOUT || woke == WAIT_FAILED) return woken;
  // The doorbell is an auto-reset event the wait may have consumed; the stop event stays set
  // until taken.
  woken.bell = bellHandle &&
               (woke == WAIT_OBJECT_0 || ::WaitForSingleObject(bellHandle, 0) == WAIT_OBJECT_0);
  woken.stop = stopHandle && ::WaitForSingleObject(stopHandle, 0) == WAIT_OBJECT_0;
  return woken;
}

}  // namespace tarnwick::cli

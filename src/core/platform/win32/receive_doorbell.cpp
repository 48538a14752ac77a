#include "link/receive_doorbell.h"

#include <windows.h>

namespace tarnwick {

// An auto-reset event stands in for the eventfd. Windows keeps handle values within 32 bits
// (HandleToLong / LongToHandle), so Fd() carries it; a waiter waits on LongToHandle(Fd()).
ReceiveDoorbell::ReceiveDoorbell() {
  if (HANDLE event = ::CreateEventW(nullptr, FALSE, FALSE, nullptr)) fd_ = HandleToLong(event);
}

ReceiveDoorbell::~ReceiveDoorbell() {
  if (fd_ >= 0) ::CloseHandle(LongToHandle(fd_));
}

void ReceiveDoorbell::Drain() {
  if (fd_ >= 0) ::ResetEvent(LongToHandle(fd_));
}

void ReceiveDoorbell::OnByte(bool mayEndMessage) {
  if (fd_ < 0) return;
  if (!dozing_.exchange(false) && !mayEndMessage) return;
  ::SetEvent(LongToHandle(fd_));
}

}  // namespace tarnwick

/*
 * Wakes a reader waiting on an eventfd, but spares it the wake-ups for bytes that need no
 * attention yet.
 */
#include "link/receive_doorbell.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace tarnwick {

ReceiveDoorbell::ReceiveDoorbell() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

ReceiveDoorbell::~ReceiveDoorbell() {
  if (fd_ >= 0) ::close(fd_);
}

void ReceiveDoorbell::Drain() {
  std::uint64_t count = 0;
  if (fd_ >= 0) (void)!::read(fd_, &count, sizeof count);
}

void ReceiveDoorbell::OnByte(bool mayEndMessage) {
  if (fd_ < 0) return;
  // The exchange comes first so that it runs for each byte: the first one after a doze rings and
  // clears the flag, later ones ring if they may end a message.
  if (!dozing_.exchange(false) && !mayEndMessage) return;
  const std::uint64_t one = 1;
  (void)!::write(fd_, &one, sizeof one);
}

}  // namespace tarnwick

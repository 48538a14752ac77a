#pragma once
// Lets the UI thread stop ticking while the line is quiet. After Doze(), the first read the
// receive thread hands over rings the bell once: one write to an eventfd, no allocation and
// no lock, so the receive path stays constant-time.
#include <atomic>

namespace tarnwick {

class ReceiveDoorbell {
 public:
  ReceiveDoorbell();
  ~ReceiveDoorbell();
  ReceiveDoorbell(const ReceiveDoorbell&) = delete;
  ReceiveDoorbell& operator=(const ReceiveDoorbell&) = delete;

  // Readable after a ring; -1 if no eventfd could be made (then nobody may doze).
  int Fd() const { return fd_; }
  // UI thread: ring on the next byte. Check for pending work again after this.
  void Doze() { dozing_.store(true); }
  // UI thread: awake again, no ring needed.
  void Wake() { dozing_.store(false); }
  // UI thread: empties the eventfd after a ring.
  void Drain();

  // Receive thread, after what a read returned has been stored. A read that may end a message
  // rings even while the UI thread is awake, so a reply its content closes is handled at once
  // rather than at the next tick; other reads ring only a dozing thread.
  void OnByte(bool mayEndMessage = false);

 private:
  int fd_ = -1;
  std::atomic<bool> dozing_{false};
};

}  // namespace tarnwick

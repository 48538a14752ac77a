#pragma once
// Ctrl-C and a termination request, for a program without a window. main makes one; while a
// Line holds them they wait for its loop, which then stops cleanly (a monitor still writes its
// workbook); otherwise, and once one stop was taken, they end the program at once. The system's
// part is in platform/<system>/stop_signal.cpp: a signalfd and the signal mask on POSIX, a
// console control handler on Windows.
#include <chrono>
#include <memory>

namespace tarnwick::cli {

class StopSignal {
 public:
  StopSignal();
  ~StopSignal();
  StopSignal(const StopSignal&) = delete;
  StopSignal& operator=(const StopSignal&) = delete;

  // From now on a stop waits for the loop; false when the system does not let it. Held before
  // the port's own thread starts, which then never takes a stop either.
  [[nodiscard]] bool Hold();
  // Stops end the program again.
  void Release();
  // Takes the stops waiting; true when there was one.
  bool Take();

  struct Woken {
    bool bell = false;  // the receive doorbell rang
    bool stop = false;  // a stop is waiting
  };
  // Sleeps until the receive doorbell `bell` (ReceiveDoorbell::Fd(); -1 for none) rings, a
  // stop comes (with `stops`) or `limit` has passed.
  static Woken Sleep(int bell, StopSignal* stops, std::chrono::milliseconds limit);

  // The system's part, defined beside it.
  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace tarnwick::cli

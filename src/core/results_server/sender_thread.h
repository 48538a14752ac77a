#pragma once
// The thread a ResultsSender runs on: never the window's, never the station's, so that no unit
// waits for the server. Wake after each unit recorded; between wakes the thread sleeps until
// the sender's back-off ends.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "results_server/results_sender.h"

namespace tarnwick {

class SenderThread {
 public:
  // Called on the sender's thread after each round that changed the state or has lines for
  // the log; the callee hands them over to its own thread.
  using Listener = std::function<void(const ServerState& state, std::vector<CoreMessage> log)>;

  SenderThread(std::unique_ptr<ResultsSender> sender, Listener listener);
  // Waits for the round in progress (at most the connect timeout when the server is away).
  ~SenderThread();
  SenderThread(const SenderThread&) = delete;
  SenderThread& operator=(const SenderThread&) = delete;

  // A unit was recorded: send it now (unless a back-off runs).
  void Wake();
  [[nodiscard]] ServerState State() const;

 private:
  void Run();

  std::unique_ptr<ResultsSender> sender_;
  Listener listener_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool woken_ = true;
  bool stopping_ = false;
  ServerState state_;
  std::thread thread_;
};

}  // namespace tarnwick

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
#include "station/address_source.h"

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
  // A station's source of addresses reserved on the server by this thread; one a station, and
  // each must go before the thread does.
  [[nodiscard]] std::unique_ptr<AddressSource> AddressesFor(std::string station);

 private:
  // One station's latest request and its answer, under mutex_.
  struct AddressSlot {
    std::uint64_t ticket = 0;
    std::optional<AddressRequest> pending;
    std::optional<std::int32_t> answer;
  };
  class Addresses;

  // Reserves what the stations wait for; called unlocked, on this thread.
  void ServeAddresses(ResultsSender::Ms now);
  void Run();

  std::unique_ptr<ResultsSender> sender_;
  Listener listener_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool woken_ = true;
  bool stopping_ = false;
  ServerState state_;
  std::vector<std::shared_ptr<AddressSlot>> slots_;
  std::thread thread_;
};

}  // namespace tarnwick

/*
 * Runs a ResultsSender on a thread of its own and shares its results through members guarded by
 * mutex_. Each pass of Run does a Round, serves the stations' address requests, publishes the
 * state, tells the listener and sleeps until the due time or a wake. Stations never touch the
 * sender: they leave a request in a slot and poll it for the answer.
 */
#include "results_server/sender_thread.h"

#include <chrono>
#include <utility>

namespace tarnwick {

class SenderThread::Addresses final : public AddressSource {
 public:
  Addresses(SenderThread& thread, std::string station)
      : thread_(thread), station_(std::move(station)), slot_(std::make_shared<AddressSlot>()) {
    const std::lock_guard lock(thread_.mutex_);
    thread_.slots_.push_back(slot_);
  }
  ~Addresses() override {
    const std::lock_guard lock(thread_.mutex_);
    std::erase(thread_.slots_, slot_);
  }

  void Request(TerminalKind kind, std::int32_t atLeast) override {
    {
      const std::lock_guard lock(thread_.mutex_);
      // A new ticket makes ServeAddresses drop an address still being reserved for the request
      // before: one fetched for ticket 1 is not stored once the slot is at 2.
      ++slot_->ticket;
      slot_->pending = AddressRequest{kind, atLeast, station_};
      slot_->answer.reset();
    }
    thread_.Wake();
  }
  std::optional<std::int32_t> Reserved() const override {
    const std::lock_guard lock(thread_.mutex_);
    return slot_->answer;
  }

 private:
  SenderThread& thread_;
  std::string station_;
  std::shared_ptr<AddressSlot> slot_;
};

// thread_ is declared last, so the mutex, flags and slots exist before Run starts to use them.
SenderThread::SenderThread(std::unique_ptr<ResultsSender> sender, Listener listener)
    : sender_(std::move(sender)), listener_(std::move(listener)), thread_([this] { Run(); }) {}

SenderThread::~SenderThread() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void SenderThread::Wake() {
  {
    const std::lock_guard lock(mutex_);
    woken_ = true;
  }
  changed_.notify_all();
}

std::unique_ptr<AddressSource> SenderThread::AddressesFor(std::string station) {
  return std::make_unique<Addresses>(*this, std::move(station));
}

void SenderThread::ServeAddresses(ResultsSender::Ms now) {
  std::unique_lock lock(mutex_);
  // The copy keeps the loop and its slots valid while the lock is released, when a station may add
  // or remove its own.
  const std::vector<std::shared_ptr<AddressSlot>> slots = slots_;
  for (const std::shared_ptr<AddressSlot>& slot : slots) {
    if (!slot->pending) continue;
    const std::uint64_t ticket = slot->ticket;
    const AddressRequest request = *slot->pending;
    lock.unlock();
    const std::optional<std::int32_t> reserved = sender_->Reserve(request, now);
    lock.lock();
    // A request made meanwhile wants a newer address; one not reserved is asked again later.
    if (reserved && slot->ticket == ticket) {
      slot->answer = reserved;
      slot->pending.reset();
    }
  }
}

ServerState SenderThread::State() const {
  const std::lock_guard lock(mutex_);
  return state_;
}

void SenderThread::Run() {
  using Clock = std::chrono::steady_clock;
  const auto now = [] {
    return std::chrono::duration_cast<ResultsSender::Ms>(Clock::now().time_since_epoch());
  };
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    // Cleared before the round, so a wake that comes during it stays set and the wait below ends
    // at once.
    woken_ = false;
    lock.unlock();
    const std::optional<ResultsSender::Ms> due = sender_->Round(now());
    // After Round, because that is what connects.
    ServeAddresses(now());
    std::vector<CoreMessage> log = sender_->TakeLog();
    const ServerState state = sender_->State();
    lock.lock();
    const bool changed = state != state_;
    state_ = state;
    if ((changed || !log.empty()) && listener_) {
      // Unlocked, so that the listener may call State or Wake without a deadlock.
      lock.unlock();
      listener_(state, std::move(log));
      lock.lock();
    }
    const auto ready = [this] { return stopping_ || woken_; };
    if (!due) {
      changed_.wait(lock, ready);
    } else {
      // The due time counts from the steady clock's epoch, as now() does, so it converts straight
      // back to a time point.
      changed_.wait_until(lock, Clock::time_point(*due), ready);
    }
  }
}

}  // namespace tarnwick

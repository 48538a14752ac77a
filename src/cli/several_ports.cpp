#include "several_ports.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <thread>

#include "link/receive_doorbell.h"
#include "stop_relay.h"

namespace tarnwick::cli {
namespace {

std::string Trimmed(const std::string& text) {
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  const auto first = std::find_if_not(text.begin(), text.end(), blank);
  const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
  return first < last ? std::string(first, last) : std::string();
}

// The device a name stands for, links followed, so "COM5", "com5" and the device path it
// stands for count as one port.
std::string Device(const std::string& port) {
  std::string device = ResolvePort(port);
  if (device.empty()) return port;
  std::error_code error;
  const std::filesystem::path real = std::filesystem::weakly_canonical(device, error);
  return error ? device : real.string();
}

// Why the list cannot be worked; empty when it can.
std::string ListFault(const std::vector<std::string>& ports) {
  for (std::size_t i = 0; i < ports.size(); ++i) {
    if (ports[i].empty()) return "--port 列表中有空的串口名";
    for (std::size_t j = 0; j < i; ++j) {
      if (Device(ports[j]) == Device(ports[i])) {
        return "串口" + ports[i] + "在 --port 中出现了两次";
      }
    }
  }
  return {};
}

}  // namespace

std::vector<std::string> SplitPorts(const std::string& option) {
  std::vector<std::string> ports;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = option.find(',', start);
    ports.push_back(Trimmed(option.substr(start, comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return ports;
}

ExitCode OnEachPort(const Invocation& run, const std::function<ExitCode(const Invocation&)>& work) {
  if (run.options.port.find(',') == std::string::npos) return work(run);
  const std::vector<std::string> ports = SplitPorts(run.options.port);
  if (const std::string fault = ListFault(ports); !fault.empty()) {
    return OutputOf(run).Fail(ExitCode::Usage, fault, {{"port", run.options.port}});
  }

  // Held on this thread before the port threads start, so they inherit the hold and never take
  // a stop themselves: this thread waits for it and hands it on.
  StopSignal* stops = run.stops;
  bool holding = stops && stops->Hold();
  StopRelay relay;
  ReceiveDoorbell finishedBell;
  std::atomic<std::size_t> finished{0};
  std::vector<ExitCode> results(ports.size(), ExitCode::Ok);
  std::vector<std::thread> threads;
  threads.reserve(ports.size());
  for (std::size_t i = 0; i < ports.size(); ++i) {
    Invocation one = run;
    one.options.port = ports[i];
    one.stops = nullptr;
    one.relay = &relay;
    one.tagged = true;
    threads.emplace_back([&, i, one = std::move(one)] {
      results[i] = work(one);
      finished.fetch_add(1);
      finishedBell.OnByte(true);
    });
  }
  while (finished.load() < ports.size()) {
    const StopSignal::Woken woken =
        StopSignal::Sleep(finishedBell.Fd(), holding ? stops : nullptr, std::chrono::seconds(1));
    if (woken.bell) finishedBell.Drain();
    if (woken.stop && holding) {
      // One stop ends every port's work cleanly; a second one ends the program.
      stops->Take();
      relay.Stop();
      stops->Release();
      holding = false;
    }
  }
  for (std::thread& thread : threads) thread.join();
  // A stop that came after the last wait ends the program here, as the user asked.
  if (holding) stops->Release();

  ExitCode worst = ExitCode::Ok;
  for (const ExitCode result : results) worst = Worst(worst, result);
  return worst;
}

}  // namespace tarnwick::cli

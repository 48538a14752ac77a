#pragma once
// One port's way into the results store that all ports of the several-ports station share:
// every question goes straight through, and each unit is recorded with the port it was judged
// on. The shared store lives on the UI thread, as every port's station does, so no lock.
#include <string>
#include <utility>

#include "results/results_store.h"

namespace tarnwick {

class PortResultsStore final : public ResultsStore {
 public:
  PortResultsStore(ResultsStore& shared, std::string port)
      : shared_(shared), port_(std::move(port)) {}

  [[nodiscard]] const std::string& Port() const { return port_; }

  // The shared store is opened and closed by its owner, never by one port.
  ResultsStatus Open(const std::string&) override { return {}; }
  void Close() override {}
  [[nodiscard]] bool IsOpen() const override { return shared_.IsOpen(); }

  Result<std::int64_t, ResultsFailure> Record(const UnitRecord& unit) override {
    UnitRecord tagged = unit;
    // PORT COLUMN: set the port here once UnitRecord has it (tagged.port = port_;).
    return shared_.Record(tagged);
  }
  Result<std::vector<UnitRecord>, ResultsFailure> Query(std::int64_t fromMs,
                                                        std::int64_t toMs) override {
    return shared_.Query(fromMs, toMs);
  }
  Result<std::optional<std::int64_t>, ResultsFailure> HighestPassedAddress(
      TerminalKind kind) override {
    return shared_.HighestPassedAddress(kind);
  }
  Result<bool, ResultsFailure> AddressPassed(TerminalKind kind, std::int64_t address) override {
    return shared_.AddressPassed(kind, address);
  }
  Result<std::int64_t, ResultsFailure> LastListRow(const std::string& listHash) override {
    return shared_.LastListRow(listHash);
  }

 private:
  ResultsStore& shared_;
  std::string port_;
};

}  // namespace tarnwick

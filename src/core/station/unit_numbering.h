#pragma once
// Hands out what tells one unit from the next: its node address and its row of the unit list.
// A station takes a claim when a unit begins and settles it when the unit is judged or dropped.
// Several stations working one line on several ports share one numbering, so that no address
// and no list row is given twice, whichever port a unit comes in on; a station on its own keeps
// one of its own.
//
// An address goes on by one after each pass (when counting up); the address of a failed or
// dropped unit comes back for the next unit. A row is used once, whatever the verdict; only a
// dropped unit's row comes back. What comes back is handed out again, lowest first, before
// anything new.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>

namespace tarnwick {

class UnitNumbering {
 public:
  struct Claim {
    std::int32_t nodeAddress = 1;
    std::size_t row = 0;  // from 0
  };

  // `rows`: how many rows the unit list has; unset without a list.
  UnitNumbering(std::int32_t firstNodeAddress, bool countUp, std::size_t firstRow = 0,
                std::optional<std::size_t> rows = std::nullopt);

  // Whether a unit can still be given a row (always, without a list).
  [[nodiscard]] bool RowsLeft() const;
  // The address the next claim gets.
  [[nodiscard]] std::int32_t NextNodeAddress() const;

  [[nodiscard]] Claim Take();
  // The unit was judged; a pass keeps its address for good.
  void Judged(const Claim& claim, bool passed);
  // The unit was never judged (stopped, refused): its address and row come back.
  void Drop(const Claim& claim);
  // The unit takes `address` in place of its claim's, one the shared results server reserved:
  // counting goes on after it. The addresses it skipped are held elsewhere and stay out; a
  // claimed address it came in under instead comes back.
  void Replace(Claim& claim, std::int32_t address);

 private:
  void GiveBackAddress(std::int32_t address);

  std::int32_t nextAddress_;
  bool countUp_;
  std::size_t nextRow_;
  std::optional<std::size_t> rows_;
  std::set<std::int32_t> freeAddresses_;
  std::set<std::size_t> freeRows_;
};

}  // namespace tarnwick

/*
 * Deals out node addresses and list rows from two counters, each backed by an ordered set of
 * returned values that is emptied first. Take removes a value from circulation; Judged, Drop and
 * Replace decide whether it goes back.
 */
#include "station/unit_numbering.h"

#include "station/next_address.h"

namespace tarnwick {

UnitNumbering::UnitNumbering(std::int32_t firstNodeAddress, bool countUp, std::size_t firstRow,
                             std::optional<std::size_t> rows)
    : nextAddress_(firstNodeAddress), countUp_(countUp), nextRow_(firstRow), rows_(rows) {}

bool UnitNumbering::RowsLeft() const {
  return !rows_ || !freeRows_.empty() || nextRow_ < *rows_;
}

std::int32_t UnitNumbering::NextNodeAddress() const {
  return freeAddresses_.empty() ? nextAddress_ : *freeAddresses_.begin();
}

// Does not check the row count, so with a list RowsLeft must be true beforehand. With addresses 3
// and 7 returned and 9 next, three claims get 3, 7 and 9.
UnitNumbering::Claim UnitNumbering::Take() {
  Claim claim;
  if (!countUp_) {
    // Every unit gets the one address; nothing to share out.
    claim.nodeAddress = nextAddress_;
  } else if (!freeAddresses_.empty()) {
    claim.nodeAddress = *freeAddresses_.begin();
    freeAddresses_.erase(freeAddresses_.begin());
  } else {
    claim.nodeAddress = nextAddress_;
    nextAddress_ = tarnwick::NextNodeAddress(nextAddress_);
  }
  if (!freeRows_.empty()) {
    claim.row = *freeRows_.begin();
    freeRows_.erase(freeRows_.begin());
  } else {
    claim.row = nextRow_++;
  }
  return claim;
}

void UnitNumbering::Judged(const Claim& claim, bool passed) {
  if (!passed) GiveBackAddress(claim.nodeAddress);
}

void UnitNumbering::Drop(const Claim& claim) {
  GiveBackAddress(claim.nodeAddress);
  freeRows_.insert(claim.row);
}

void UnitNumbering::Replace(Claim& claim, std::int32_t address) {
  if (address == claim.nodeAddress) return;
  if (address < claim.nodeAddress) GiveBackAddress(claim.nodeAddress);
  // Claim 5 replaced by 8 with 6 next: 5 is not returned, and counting resumes after 8. The erase
  // keeps a returned 8 from being dealt twice.
  freeAddresses_.erase(address);
  if (countUp_ && address >= nextAddress_) nextAddress_ = tarnwick::NextNodeAddress(address);
  claim.nodeAddress = address;
}

void UnitNumbering::GiveBackAddress(std::int32_t address) {
  if (countUp_) freeAddresses_.insert(address);
}

}  // namespace tarnwick

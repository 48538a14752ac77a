#pragma once
// Stable COM numbers for USB adapters: the first time an adapter is seen it gets the lowest free
// number from COM100 up and keeps it across replugs and restarts, as users know it from other
// systems. The assignments live in a small state file of the program's own (not the hand-
// written settings), one "COMn identity" line each.
#include <map>
#include <set>
#include <string>

#include "base/result.h"

namespace tarnwick {

inline constexpr int kFirstAssignedCom = 100;
inline constexpr int kLastAssignedCom = 255;
// The demo's simulator always takes this number.
inline constexpr int kDemoCom = 200;

class ComNumbers {
 public:
  // What a state file gave: the assignments it holds, and what was wrong with it (empty when
  // nothing). A missing file is no fault: nothing is assigned yet. Lines that are not
  // "COMn identity" (or repeat a number or an adapter) are passed over and named in `problem`.
  struct Loaded;
  static Loaded Load(const std::string& path);
  static Loaded Parse(const std::string& text);

  // Written to a new file beside it and renamed over, so a crash leaves the old one whole.
  [[nodiscard]] Result<void> Save(const std::string& path) const;
  std::string Text() const;

  // 0 when the identity has no number.
  int NumberOf(const std::string& identity) const;
  // Empty when the number is not assigned.
  std::string IdentityAt(int number) const;
  // The adapter's number: the one it has, or the lowest one from 100 up that is neither
  // assigned nor in `taken`. 0 when the range is full (the adapter then has none).
  int Assign(const std::string& identity, const std::set<int>& taken);
  bool Changed() const { return changed_; }
  std::size_t Size() const { return byIdentity_.size(); }

 private:
  std::map<std::string, int> byIdentity_;
  std::map<int, std::string> byNumber_;
  bool changed_ = false;
};

struct ComNumbers::Loaded {
  ComNumbers numbers;
  std::string problem;
};

// $XDG_DATA_HOME/tarnwick/com-numbers (~/.local/share/tarnwick/...); empty without a home.
std::string DefaultComNumbersPath();

}  // namespace tarnwick

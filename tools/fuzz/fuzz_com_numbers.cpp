// The COM-number state file through its parser. Besides the sanitizers: every number read
// belongs to one adapter, and what was read is written and read again to the same text with
// nothing wrong.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_checks.h"
#include "ports/com_numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarnwick;
  using fuzz::Require;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const ComNumbers::Loaded loaded = ComNumbers::Parse(text);
  const std::string written = loaded.numbers.Text();
  const ComNumbers::Loaded again = ComNumbers::Parse(written);
  for (int n = kFirstAssignedCom; n <= kLastAssignedCom; ++n) {
    const std::string identity = loaded.numbers.IdentityAt(n);
    if (identity.empty()) continue;
    Require(loaded.numbers.NumberOf(identity) == n);
  }
  Require(again.problem.empty() && again.numbers.Size() == loaded.numbers.Size());
  Require(again.numbers.Text() == written);
  return 0;
}

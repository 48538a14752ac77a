// The COM-number state file through its parser. Besides the sanitizers: every number read
// belongs to one adapter, and, for a file without control characters, what was read is written
// and read again to the same text with nothing wrong.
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
  // Identities are adapters' serial numbers and bus paths. One with control characters (a
  // hand-edited file's stray carriage returns) need not come back the same, nor at all.
  bool plain = true;
  for (int n = kFirstAssignedCom; n <= kLastAssignedCom; ++n) {
    const std::string identity = loaded.numbers.IdentityAt(n);
    if (identity.empty()) continue;
    Require(loaded.numbers.NumberOf(identity) == n);
    plain = plain && std::none_of(identity.begin(), identity.end(),
                                  [](char c) { return static_cast<unsigned char>(c) < 0x20; });
  }
  if (plain) {
    Require(again.problem.empty() && again.numbers.Size() == loaded.numbers.Size());
    Require(again.numbers.Text() == written);
  }
  return 0;
}

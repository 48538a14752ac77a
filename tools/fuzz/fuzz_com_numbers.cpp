// The COM-number state file through its parser. Besides the sanitizers: what was read is
// written and read again with nothing wrong (to the same text, for a file without control
// characters), and every number belongs to one adapter.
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
  Require(again.problem.empty() && again.numbers.Size() == loaded.numbers.Size());
  // Identities are adapters' serial numbers and bus paths; one with control characters (a
  // hand-edited file's stray carriage return) need not come back the same.
  const bool plain = std::none_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 && c != '\n';
  });
  if (plain) Require(again.numbers.Text() == written);
  for (int n = kFirstAssignedCom; n <= kLastAssignedCom; ++n) {
    const std::string identity = loaded.numbers.IdentityAt(n);
    if (!identity.empty()) Require(loaded.numbers.NumberOf(identity) == n);
  }
  return 0;
}

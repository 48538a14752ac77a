// A per-unit CSV list through its parser. Besides the sanitizers: every unit of a list that was
// read can be taken, and the one after the last cannot. (Messages may quote the file's bytes
// as they are, so they are not checked for UTF-8.)
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_checks.h"
#include "kind/terminal_kind.h"
#include "profile/unit_list.h"

namespace {

using namespace tarnwick;
using fuzz::Require;

}  // namespace

// Input: one byte naming the kind (0 to 4), then the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const auto kind = static_cast<TerminalKind>(data[0] % 5);
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto list = UnitList::Parse(text, kind);
  if (!list.ok()) return 0;
  for (std::size_t k = 0; k < list.value().Count(); ++k) Require(list.value().Row(k).ok());
  Require(!list.value().Row(list.value().Count()).ok());
  return 0;
}

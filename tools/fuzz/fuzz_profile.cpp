// A profile's JSON text through the reader. Besides the sanitizers: a profile that was read is
// written and read again to the same profile and the same text, with no warning.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_checks.h"
#include "kind/terminal_kind.h"
#include "profile/profile_json.h"

namespace {

using namespace tarnwick;
using fuzz::Require;

}  // namespace

// Input: one byte naming the kind the caller expects (0 to 4, else the file's own), then the
// text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  std::optional<TerminalKind> expected;
  if (data[0] % 8 < 5) expected = static_cast<TerminalKind>(data[0] % 8);
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto read = ProfileFromJson(text, expected);
  if (!read.ok()) return 0;
  const Profile& profile = read.value().profile;
  if (expected) Require(profile.kind == *expected);
  const std::string written = ProfileToJson(profile);
  const auto again = ProfileFromJson(written, profile.kind);
  Require(again.ok() && again.value().profile == profile && again.value().warnings.empty());
  Require(ProfileToJson(again.value().profile) == written);
  return 0;
}

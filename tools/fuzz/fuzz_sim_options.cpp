// The simulator's command line through its option parser: the input is split at NUL bytes into
// arguments. Besides the sanitizers: a refusal says why.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_checks.h"
#include "sim/options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarnwick;
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> args;
  std::size_t start = 0;
  while (start <= all.size() && args.size() < 64) {
    const std::size_t end = std::min(all.find('\0', start), all.size());
    args.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  const sim::ParsedOptions parsed = sim::ParseOptions(args);
  fuzz::Require(parsed.options.has_value() || !parsed.error.empty());
  return 0;
}

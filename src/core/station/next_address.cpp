#include "station/next_address.h"

namespace tarnwick {

std::int32_t NextNodeAddress(std::int32_t address) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(address) + 1u);
}

Result<std::int32_t, ResultsFailure> ContinuingNodeAddress(ResultsStore& store, TerminalKind kind) {
  auto highest = store.HighestPassedAddress(kind);
  if (!highest.ok()) return std::move(highest).error();
  if (!highest.value()) return 1;
  // The column holds 32-bit addresses; its low 32 bits are the address.
  return NextNodeAddress(static_cast<std::int32_t>(static_cast<std::uint32_t>(*highest.value())));
}

}  // namespace tarnwick

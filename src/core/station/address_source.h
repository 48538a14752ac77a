#pragma once
// Where a counting station's node addresses come from when several stations share one line:
// a source that reserves them (the shared results server), so that no two stations give the
// same one. Asking never blocks the station: the answer comes later, and until it has come,
// or while the source cannot answer, the station goes on counting from its own.
#include <cstdint>
#include <optional>

#include "kind/terminal_kind.h"

namespace tarnwick {

class AddressSource {
 public:
  virtual ~AddressSource() = default;
  // Asks for an address of `kind` at or above `atLeast`, reserved for this station; it replaces
  // any earlier request, answered or not.
  virtual void Request(TerminalKind kind, std::int32_t atLeast) = 0;
  // The answer to the latest request, once it has come.
  [[nodiscard]] virtual std::optional<std::int32_t> Reserved() const = 0;
};

}  // namespace tarnwick

#pragma once
// The frames the station sends a terminal of a kind (of the kind's frame type): the frame codes
// that read the version, write a radio side and read it back. A terminal answers each with a frame
// of the same type and code.
#include <cstddef>
#include <cstdint>

#include "kind/kind_table.h"

namespace tarnwick {

// The LoRa version of the smoke and liquid-level terminals: the one every kind answers.
[[nodiscard]] std::uint8_t VersionCode();
[[nodiscard]] std::uint8_t WriteCode(RadioSide side);
[[nodiscard]] std::uint8_t ReadCode(RadioSide side);
// The text buffer a version reply of the kind is read with.
[[nodiscard]] std::size_t VersionBufferOf(TerminalKind kind);

}  // namespace tarnwick

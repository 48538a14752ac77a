#pragma once
// The kinds of terminal the tool configures and the radio sides a terminal may have. What each
// kind is (its names, frame type, page, ...) is in the kind table (kind/kind_table.h).
#include <string_view>

namespace tarnwick {

// In the order of the kind table's rows.
enum class TerminalKind { Th, Smoke, Angle, Level, Vibration };

// The radio sides of a terminal. Every kind has the LoRa side; the table says which also have
// the NB side.
enum class RadioSide { Lora, Nb };

// "lora" or "nb", as a settings file names the section.
[[nodiscard]] constexpr std::string_view SideName(RadioSide side) {
  return side == RadioSide::Nb ? "nb" : "lora";
}

}  // namespace tarnwick

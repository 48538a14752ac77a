#pragma once
// Which frame code each button of each page sends on each radio side, and which guard its
// payload carries.
#include <cstdint>
#include <optional>
#include <string_view>

#include "kind/kind_table.h"

namespace tarnwick::cli {

enum class ButtonGuard { None, Upgrade, Test };

struct Button {
  std::uint8_t code;
  ButtonGuard guard = ButtonGuard::None;
};

// `name`: "version", "signal", "reboot", "enter-upgrade", "test power", "test sensitivity",
// "test temperature". nullopt when the kind's page has no such button on that side.
[[nodiscard]] std::optional<Button> FindButton(TerminalKind kind, RadioSide side,
                                               std::string_view name);

}  // namespace tarnwick::cli

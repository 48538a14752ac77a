#pragma once
// A settings file's content: which terminal it is for and the values of each radio side it
// holds, as the page shows them.
#include <optional>
#include <string>

#include "kind/kind_table.h"
#include "protocol/field_values.h"

namespace tarnwick {

// The format this program writes. Files of any version from the oldest up to it are read (a
// setting added since takes the page default); a newer file may mean something this program
// cannot know, so it is refused.
inline constexpr int kProfileFormatVersion = 1;
inline constexpr int kOldestProfileFormatVersion = 1;

struct Profile {
  TerminalKind kind = TerminalKind::Th;
  std::optional<std::string> name;
  // A unit that reports another firmware version is not to be configured.
  std::optional<std::string> expectedVersion;
  // Terminals with one radio always hold `lora`; smoke and liquid-level terminals hold either
  // side or both.
  std::optional<FieldValues> lora;
  std::optional<FieldValues> nb;

  [[nodiscard]] const std::optional<FieldValues>& Section(RadioSide side) const {
    return side == RadioSide::Nb ? nb : lora;
  }
  [[nodiscard]] std::optional<FieldValues>& Section(RadioSide side) {
    return side == RadioSide::Nb ? nb : lora;
  }
  friend bool operator==(const Profile&, const Profile&) = default;
};

// The settings of the kind's page just opened, every side it has.
[[nodiscard]] Profile DefaultProfile(TerminalKind kind);

}  // namespace tarnwick

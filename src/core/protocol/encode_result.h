#pragma once
// The result of a payload encoder: the bytes, or an error that names the setting it comes from.
#include <string_view>

#include "base/result.h"
#include "kind/terminal_kind.h"
#include "text/core_message.h"

namespace tarnwick {

struct EncodeError {
  std::string_view field;  // the setting's label as the page shows it, e.g. "呼吸时间:" (static)
  CoreMessage message;     // what is wrong, for a message box
  std::string_view key;    // the setting's key ("breathing_time"), empty if none (static)
  RadioSide side = RadioSide::Lora;  // the side whose setting it is
  friend bool operator==(const EncodeError&, const EncodeError&) = default;
};

// The same refusal of a setting of the NB side.
[[nodiscard]] inline EncodeError OnNbSide(EncodeError error) {
  error.side = RadioSide::Nb;
  return error;
}

// IsError, ErrorOf and ValueOf (base/result.h) work on it as on any Result.
template <class T>
using EncodeResult = Result<T, EncodeError>;

}  // namespace tarnwick

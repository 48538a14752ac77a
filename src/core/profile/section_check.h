#pragma once
// Whether one radio side's settings can be written as they are: every key there, of its kind,
// and accepted by the side's payload encoder (its ranges are the only ones).
#include <string_view>

#include "base/result.h"
#include "profile/field_schema.h"
#include "profile/field_values.h"
#include "profile/profile_error.h"

namespace tarnwick {

// `where` starts the message ("配置文件的 "); `keyPrefix` goes before the key in the message and
// in the error's key ("nb." for the NB section). Keys the side does not hold are not looked at.
[[nodiscard]] Result<void, ProfileError> CheckSection(TerminalKind kind, RadioSide side,
                                                      const FieldValues& values,
                                                      std::string_view where,
                                                      std::string_view keyPrefix = {});

// One value on its own, checked as part of the side's default settings.
[[nodiscard]] Result<void, ProfileError> CheckFieldValue(TerminalKind kind, RadioSide side,
                                                         std::string_view key,
                                                         const std::string& text,
                                                         std::string_view where,
                                                         std::string_view keyPrefix = {});

}  // namespace tarnwick

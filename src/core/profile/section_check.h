#pragma once
// Whether one radio side's settings can be written as they are: every key there, of its kind,
// and accepted by the side's payload encoder (its ranges are the only ones).
#include <string_view>

#include "base/result.h"
#include "profile/profile_error.h"
#include "protocol/field_schema.h"
#include "protocol/field_values.h"
#include "text/translate_noop.h"

namespace tarnwick {

// Where a refused key is, for the start of the message: the key fills the format's last %N
// (the unit list's line number is given before it).
inline constexpr char kProfileKeyWhereFormat[] = QT_TRANSLATE_NOOP("core", "配置文件的 %1");
inline constexpr char kSettingsKeyWhereFormat[] = QT_TRANSLATE_NOOP("core", "配置的 %1");
inline constexpr char kUnitListKeyWhereFormat[] =
    QT_TRANSLATE_NOOP("core", "逐台列表第 %1 行的 %2");

// `where` starts the message (see above); `keyPrefix` goes before the key in the message and
// in the error's key ("nb." for the NB section). Keys the side does not hold are not looked at.
[[nodiscard]] Result<void, ProfileError> CheckSection(TerminalKind kind, RadioSide side,
                                                      const FieldValues& values,
                                                      const CoreMessage& where,
                                                      std::string_view keyPrefix = {});

// One value on its own, checked as part of the side's default settings.
[[nodiscard]] Result<void, ProfileError> CheckFieldValue(TerminalKind kind, RadioSide side,
                                                         std::string_view key,
                                                         const std::string& text,
                                                         const CoreMessage& where,
                                                         std::string_view keyPrefix = {});

}  // namespace tarnwick

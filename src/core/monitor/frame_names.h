#pragma once
// The names of frame types and frame codes in the interface's words, for the traffic monitor,
// the journal and the simulator's trace.
#include <cstdint>
#include <string>

#include "text/core_message.h"
#include "text/translate_noop.h"

namespace tarnwick {

// An unknown code, or any code where the words name it: "代码9A".
inline constexpr std::string_view kUnknownCodeFormat = QT_TRANSLATE_NOOP("core", "代码%1");

// The kind's name ("温度", "烟感", ...); "未知类型B4" for a type no terminal uses.
[[nodiscard]] std::string FrameTypeName(std::uint8_t type);
// The same, as a marked text (with the type's hex as data when unknown).
[[nodiscard]] CoreMessage FrameTypePhrase(std::uint8_t type);

// The operation or report a code stands for within a frame type; "代码9A" when unknown.
[[nodiscard]] std::string FrameCodeName(std::uint8_t type, std::uint8_t code);
[[nodiscard]] CoreMessage FrameCodePhrase(std::uint8_t type, std::uint8_t code);

// Codes a terminal sends unasked (reports and alarms); every other code is a command or its
// reply.
[[nodiscard]] bool IsReportCode(std::uint8_t code);

// Codes whose payload is a guard value (enter upgrade, the two tests).
[[nodiscard]] bool CarriesGuard(std::uint8_t code);

}  // namespace tarnwick

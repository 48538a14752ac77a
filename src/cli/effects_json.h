#pragma once
// What the decoder made of a received frame, for the command line: the texts the window would
// put into its fields, its log lines and status, and report rows.
#include <nlohmann/json.hpp>
#include <span>
#include <string>

#include "decode/decoder.h"
#include "kind/kind_table.h"
#include "protocol/field_values.h"

namespace tarnwick::cli {

// The decode context of the kind's page, on an open port, at the local time now.
[[nodiscard]] DecodeContext PageContext(TerminalKind kind);

// "texts", "log", "status" and "rows", each only when the effects hold one.
[[nodiscard]] nlohmann::json EffectsJson(std::span<const Effect> effects);
// The same as lines for a person.
[[nodiscard]] std::string EffectsText(std::span<const Effect> effects);

// One side's settings as a settings file holds them (an on/off setting as a JSON boolean).
[[nodiscard]] nlohmann::json ValuesJson(TerminalKind kind, RadioSide side,
                                        const FieldValues& values);
// "key = value" lines, two spaces in.
[[nodiscard]] std::string ValuesText(const FieldValues& values);

[[nodiscard]] std::string HexText(std::span<const std::uint8_t> bytes);
// "2026-12-16 02:30:00.123", local time.
[[nodiscard]] std::string TimeText(const LocalTime& time);
[[nodiscard]] LocalTime LocalNow();

}  // namespace tarnwick::cli

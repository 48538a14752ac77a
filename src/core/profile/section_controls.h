#pragma once
// A radio side's settings by key <-> the controls struct its payload encoder reads, so that a
// write can be encoded from a settings file and a page's controls saved into one.
#include <optional>
#include <string_view>

#include "kind/kind_table.h"
#include "profile/field_values.h"
#include "protocol/angle_payload.h"
#include "protocol/encode_result.h"
#include "protocol/field_check.h"
#include "protocol/humidity_payload.h"
#include "protocol/level_payload.h"
#include "protocol/payload_bytes.h"
#include "protocol/smoke_payload.h"
#include "protocol/vibration_payload.h"

namespace tarnwick {

// Values to controls. A combo text outside its list selects no entry and an address that is
// not a.b.c.d leaves the fields empty, so the encoder refuses them; a missing key keeps the
// control's default.
[[nodiscard]] HumidityControls ToHumidityControls(const FieldValues& values);
[[nodiscard]] SmokeLoraControls ToSmokeLoraControls(const FieldValues& values);
[[nodiscard]] SmokeNbControls ToSmokeNbControls(const FieldValues& values);
[[nodiscard]] AngleControls ToAngleControls(const FieldValues& values);
[[nodiscard]] LevelLoraControls ToLevelLoraControls(const FieldValues& values);
[[nodiscard]] LevelNbControls ToLevelNbControls(const FieldValues& values);
[[nodiscard]] VibrationControls ToVibrationControls(const FieldValues& values);

// Controls to values, every key of the side. A combo with no entry selected gives "".
[[nodiscard]] FieldValues ValuesOf(const HumidityControls& controls);
[[nodiscard]] FieldValues ValuesOf(const SmokeLoraControls& controls);
[[nodiscard]] FieldValues ValuesOf(const SmokeNbControls& controls);
[[nodiscard]] FieldValues ValuesOf(const AngleControls& controls);
[[nodiscard]] FieldValues ValuesOf(const LevelLoraControls& controls);
[[nodiscard]] FieldValues ValuesOf(const LevelNbControls& controls);
[[nodiscard]] FieldValues ValuesOf(const VibrationControls& controls);

// The values of a page just opened (the NB server address, which a page leaves empty, as
// 0.0.0.0); empty for a side the kind does not have.
[[nodiscard]] FieldValues DefaultSection(TerminalKind kind, RadioSide side);

// The write payload of the side, or the encoder's refusal naming the control.
[[nodiscard]] EncodeResult<Payload> EncodeSection(TerminalKind kind, RadioSide side,
                                                  const FieldValues& values);

}  // namespace tarnwick

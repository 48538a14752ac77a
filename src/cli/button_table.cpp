/*
 * Maps a terminal kind, a radio side and a button name to the frame code to send and the guard its
 * payload carries. The data is one compile-time table, and FindButton scans it from the top and
 * returns a copy of the matching row's button.
 */
#include "button_table.h"

#include "protocol/frame_types.h"

namespace tarnwick::cli {
namespace {

namespace code = frame_code;
using K = TerminalKind;
using S = RadioSide;

struct Row {
  TerminalKind kind;
  RadioSide side;
  std::string_view name;
  Button button;
};

// A row that gives only a code gets ButtonGuard::None from Button's default: for Th, "test power"
// carries the Test guard while "test temperature" carries none. Keep each kind, side and name
// combination unique, since a later duplicate would never be reached.
constexpr Row kRows[] = {
    {K::Th, S::Lora, "version", {code::kReadVersion}},
    {K::Th, S::Lora, "reboot", {code::kReboot}},
    {K::Th, S::Lora, "enter-upgrade", {code::kEnterUpgrade, ButtonGuard::Upgrade}},
    {K::Th, S::Lora, "test power", {code::kPowerTest, ButtonGuard::Test}},
    {K::Th, S::Lora, "test temperature", {code::kTemperatureTest}},
    {K::Smoke, S::Lora, "version", {code::kReadVersion}},
    {K::Smoke, S::Nb, "version", {code::kNbReadVersion}},
    {K::Smoke, S::Nb, "signal", {code::kNbSignal}},
    {K::Smoke, S::Nb, "reboot", {code::kNbReboot}},
    // "NB FOTA": the terminal answers by waiting for the serial upgrade.
    {K::Smoke, S::Nb, "enter-upgrade", {code::kNbUpgrade}},
    {K::Angle, S::Lora, "version", {code::kReadVersion}},
    {K::Level, S::Lora, "version", {code::kReadVersion}},
    {K::Level, S::Lora, "reboot", {code::kReboot}},
    {K::Level, S::Lora, "enter-upgrade", {code::kEnterUpgrade, ButtonGuard::Upgrade}},
    {K::Level, S::Nb, "version", {code::kNbReadVersion}},
    {K::Level, S::Nb, "reboot", {code::kNbReboot}},
    {K::Level, S::Nb, "enter-upgrade", {code::kNbUpgrade}},
    {K::Vibration, S::Lora, "version", {code::kReadVersion}},
    {K::Vibration, S::Lora, "reboot", {code::kReboot}},
    {K::Vibration, S::Lora, "test power", {code::kPowerTest, ButtonGuard::Test}},
    {K::Vibration, S::Lora, "test sensitivity", {code::kSensitivityTest, ButtonGuard::Test}},
};

}  // namespace

// All three keys must match exactly, including case and the single space in "test power". Angle
// with Lora and "reboot" has no row and gives nullopt.
std::optional<Button> FindButton(TerminalKind kind, RadioSide side, std::string_view name) {
  for (const Row& row : kRows) {
    if (row.kind == kind && row.side == side && row.name == name) return row.button;
  }
  return std::nullopt;
}

}  // namespace tarnwick::cli

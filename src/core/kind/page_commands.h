#pragma once
// The commands of the kinds' pages, one row per button that sends a frame: what the window's
// button says, which frame code it sends on which side, which guard its payload carries and
// which boxes it empties first. The window builds and wires its buttons from these rows, the
// command line finds its operations here, and the view names an unanswered command by its row.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "kind/terminal_kind.h"
#include "protocol/control_ids.h"
#include "protocol/frame_types.h"
#include "protocol/guard_values.h"
#include "text/translate_noop.h"

namespace tarnwick {

// What a command asks of the terminal.
enum class CommandOp : std::uint8_t {
  Write,
  Read,
  Version,
  Signal,
  Reboot,
  EnterUpgrade,
  PowerTest,
  SensitivityTest,
  TemperatureTest,
};

// The payload a command without settings carries: nothing, the upgrade guard or the test guard.
enum class CommandGuard : std::uint8_t { None, Upgrade, Test };

// The operation's name on the command line: "version", "test power", ...
[[nodiscard]] constexpr std::string_view CommandName(CommandOp op) {
  switch (op) {
    case CommandOp::Write:
      return "write";
    case CommandOp::Read:
      return "read";
    case CommandOp::Version:
      return "version";
    case CommandOp::Signal:
      return "signal";
    case CommandOp::Reboot:
      return "reboot";
    case CommandOp::EnterUpgrade:
      return "enter-upgrade";
    case CommandOp::PowerTest:
      return "test power";
    case CommandOp::SensitivityTest:
      return "test sensitivity";
    case CommandOp::TemperatureTest:
      return "test temperature";
  }
  return {};
}

struct PageCommand {
  TerminalKind kind;
  RadioSide side;
  CommandOp op;
  // The button's text in Chinese, marked for the window's translation under "tarnwick::Page".
  const char* text;
  int button;  // the button's control id on the kind's page
  std::uint8_t code;
  CommandGuard guard = CommandGuard::None;
  // Boxes emptied before the command goes out (control ids, 0: none), so that a stale value
  // never passes for the answer to this command, also when nothing answers.
  std::array<int, 2> empties{};
  // The status pane shows "...." while the answer is awaited; the angle page's "读版本" leaves
  // the pane as it is.
  bool showsAwaiting = true;

  [[nodiscard]] constexpr std::string_view Name() const { return CommandName(op); }
};

namespace page_command_rows {
namespace c = frame_code;
namespace th = humidity_ids;
namespace sm = smoke_ids;
namespace an = angle_ids;
namespace lv = level_ids;
namespace vb = vibration_ids;
using K = TerminalKind;
using S = RadioSide;
using O = CommandOp;
using G = CommandGuard;

inline constexpr PageCommand kRows[] = {
    {K::Th, S::Lora, O::Write, "Write", th::kWrite, c::kWriteConfig},
    {K::Th, S::Lora, O::Read, "Read", th::kRead, c::kReadConfig},
    {K::Th,
     S::Lora,
     O::Version,
     QT_TRANSLATE_NOOP("tarnwick::Page", "读版本"),
     th::kReadVersion,
     c::kReadVersion,
     G::None,
     {th::kVersion}},
    {K::Th, S::Lora, O::Reboot, QT_TRANSLATE_NOOP("tarnwick::Page", "重启设备"), th::kReboot,
     c::kReboot},
    {K::Th, S::Lora, O::EnterUpgrade, QT_TRANSLATE_NOOP("tarnwick::Page", "进入升级"),
     th::kEnterUpgrade, c::kEnterUpgrade, G::Upgrade},
    {K::Th, S::Lora, O::PowerTest, QT_TRANSLATE_NOOP("tarnwick::Page", "测试功率"), th::kPowerTest,
     c::kPowerTest, G::Test},
    {K::Th, S::Lora, O::TemperatureTest, QT_TRANSLATE_NOOP("tarnwick::Page", "测试温度"),
     th::kTemperatureTest, c::kTemperatureTest},

    {K::Smoke, S::Lora, O::Write, "Write", sm::kLoraWrite, c::kWriteConfig},
    {K::Smoke, S::Lora, O::Read, "Read", sm::kLoraRead, c::kReadConfig},
    {K::Smoke,
     S::Lora,
     O::Version,
     QT_TRANSLATE_NOOP("tarnwick::Page", "读rf版本"),
     sm::kReadRfVersion,
     c::kReadVersion,
     G::None,
     {sm::kVersionOrSignal}},
    {K::Smoke, S::Nb, O::Write, "Write", sm::kNbWrite, c::kNbWriteConfig},
    {K::Smoke, S::Nb, O::Read, "Read", sm::kNbRead, c::kNbReadConfig},
    {K::Smoke,
     S::Nb,
     O::Version,
     QT_TRANSLATE_NOOP("tarnwick::Page", "读nb版本"),
     sm::kReadNbVersion,
     c::kNbReadVersion,
     G::None,
     {sm::kVersionOrSignal}},
    {K::Smoke, S::Nb, O::Reboot, "NB Reboot", sm::kNbReboot, c::kNbReboot},
    // "NB FOTA": the terminal answers by waiting for the serial upgrade.
    {K::Smoke, S::Nb, O::EnterUpgrade, "NB FOTA", sm::kNbFota, c::kNbUpgrade},
    {K::Smoke,
     S::Nb,
     O::Signal,
     QT_TRANSLATE_NOOP("tarnwick::Page", "读nb场强"),
     sm::kReadNbSignal,
     c::kNbSignal,
     G::None,
     {sm::kVersionOrSignal}},

    {K::Angle, S::Lora, O::Write, "Write", an::kWrite, c::kWriteConfig},
    {K::Angle, S::Lora, O::Read, "Read", an::kRead, c::kReadConfig},
    {K::Angle,
     S::Lora,
     O::Version,
     QT_TRANSLATE_NOOP("tarnwick::Page", "读版本"),
     an::kReadVersion,
     c::kReadVersion,
     G::None,
     {an::kVersion},
     false},

    // Every NB-area command also empties the LoRa area's version box; only the NB "读版本"
    // empties the NB box.
    {K::Level,
     S::Lora,
     O::Version,
     QT_TRANSLATE_NOOP("tarnwick::Page", "读版本"),
     lv::kReadVersion,
     c::kReadVersion,
     G::None,
     {lv::kVersion}},
    {K::Level, S::Lora, O::Write, QT_TRANSLATE_NOOP("tarnwick::Page", "写配置"), lv::kWrite,
     c::kWriteConfig},
    {K::Level, S::Lora, O::Read, QT_TRANSLATE_NOOP("tarnwick::Page", "读配置"), lv::kRead,
     c::kReadConfig},
    {K::Level, S::Lora, O::Reboot, QT_TRANSLATE_NOOP("tarnwick::Page", "复位设备"), lv::kReset,
     c::kReboot},
    {K::Level, S::Lora, O::EnterUpgrade, QT_TRANSLATE_NOOP("tarnwick::Page", "进升级"),
     lv::kEnterUpgrade, c::kEnterUpgrade, G::Upgrade},
    {K::Level,
     S::Nb,
     O::Version,
     QT_TRANSLATE_NOOP("tarnwick::Page", "读版本"),
     lv::kNbReadVersion,
     c::kNbReadVersion,
     G::None,
     {lv::kNbVersion, lv::kVersion}},
    {K::Level,
     S::Nb,
     O::Write,
     QT_TRANSLATE_NOOP("tarnwick::Page", "写配置"),
     lv::kNbWrite,
     c::kNbWriteConfig,
     G::None,
     {lv::kVersion}},
    {K::Level,
     S::Nb,
     O::Read,
     QT_TRANSLATE_NOOP("tarnwick::Page", "读配置"),
     lv::kNbRead,
     c::kNbReadConfig,
     G::None,
     {lv::kVersion}},
    {K::Level,
     S::Nb,
     O::Reboot,
     QT_TRANSLATE_NOOP("tarnwick::Page", "复位设备"),
     lv::kNbReset,
     c::kNbReboot,
     G::None,
     {lv::kVersion}},
    {K::Level,
     S::Nb,
     O::EnterUpgrade,
     QT_TRANSLATE_NOOP("tarnwick::Page", "进升级"),
     lv::kNbEnterUpgrade,
     c::kNbUpgrade,
     G::None,
     {lv::kVersion}},

    {K::Vibration, S::Lora, O::Write, QT_TRANSLATE_NOOP("tarnwick::Page", "写参数"), vb::kWrite,
     c::kWriteConfig},
    {K::Vibration, S::Lora, O::Read, QT_TRANSLATE_NOOP("tarnwick::Page", "读参数"), vb::kRead,
     c::kReadConfig},
    {K::Vibration,
     S::Lora,
     O::Version,
     QT_TRANSLATE_NOOP("tarnwick::Page", "读版本"),
     vb::kReadVersion,
     c::kReadVersion,
     G::None,
     {vb::kVersion}},
    {K::Vibration, S::Lora, O::Reboot, QT_TRANSLATE_NOOP("tarnwick::Page", "复位"), vb::kReset,
     c::kReboot},
    {K::Vibration, S::Lora, O::PowerTest, QT_TRANSLATE_NOOP("tarnwick::Page", "测试功率"),
     vb::kPowerTest, c::kPowerTest, G::Test},
    {K::Vibration, S::Lora, O::SensitivityTest, QT_TRANSLATE_NOOP("tarnwick::Page", "测灵敏度"),
     vb::kSensitivityTest, c::kSensitivityTest, G::Test},
};

// A kind's side has each operation once, and a page's buttons are told apart by their ids.
consteval bool RowsAreDistinct() {
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    const PageCommand& a = kRows[i];
    if (a.text == nullptr || *a.text == '\0' || a.button == 0 || a.code == 0) return false;
    for (std::size_t j = i + 1; j < std::size(kRows); ++j) {
      const PageCommand& b = kRows[j];
      if (a.kind != b.kind) continue;
      if (a.button == b.button) return false;
      if (a.side == b.side && (a.op == b.op || a.code == b.code)) return false;
    }
  }
  return true;
}
static_assert(RowsAreDistinct(), "one row per button, per operation and per code of a side");

// The NB side's codes are the D-series, the LoRa side's the E-series; a guard is sent only
// with the commands that the terminal checks it on.
consteval bool CodesFitSides() {
  for (const PageCommand& row : kRows) {
    if ((row.code & 0xF0) != (row.side == RadioSide::Nb ? 0xD0 : 0xE0)) return false;
    if (row.guard == CommandGuard::Upgrade && row.code != frame_code::kEnterUpgrade) return false;
    if (row.guard == CommandGuard::Test && row.code != frame_code::kPowerTest &&
        row.code != frame_code::kSensitivityTest)
      return false;
  }
  return true;
}
static_assert(CodesFitSides(), "a row's code belongs to its side and its guard to its code");

// A kind's rows stand together, the kinds in their order, so a kind's commands are one span.
consteval bool RowsGroupedByKind() {
  for (std::size_t i = 1; i < std::size(kRows); ++i) {
    if (kRows[i].kind < kRows[i - 1].kind) return false;
  }
  return true;
}
static_assert(RowsGroupedByKind(), "rows in the order of the kinds");
}  // namespace page_command_rows

inline constexpr std::span<const PageCommand> kPageCommands{page_command_rows::kRows};

// The command of a kind's side that does `op`; nullptr when the page has no such button.
[[nodiscard]] const PageCommand* FindCommand(TerminalKind kind, RadioSide side, CommandOp op);
// The same by the command line's name ("version", "test power", ...).
[[nodiscard]] const PageCommand* FindCommand(TerminalKind kind, RadioSide side,
                                             std::string_view name);
// All commands of a kind, in the table's order.
[[nodiscard]] std::span<const PageCommand> CommandsOf(TerminalKind kind);

// The payload a command without settings sends: its guard's bytes, or none.
[[nodiscard]] std::optional<std::span<const std::uint8_t>> GuardPayload(CommandGuard guard,
                                                                        const GuardValues& values);

}  // namespace tarnwick

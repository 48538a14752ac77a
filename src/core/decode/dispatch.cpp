/*
 * Chooses how a received frame is handled by matching its type and code against one constant
 * table. Both bytes must match, because the same code can mean different work for different types:
 * 0xE3 leads to ConnectVersion for type 0xB1 but to VersionText for 0xB3. The lookup reads no
 * payload and changes no state, so its answer depends on the two bytes alone and calls may come in
 * any order.
 */
#include "decode/dispatch.h"

#include <array>

#include "protocol/frame_types.h"

namespace tarnwick {
namespace {

namespace t = frame_type;
namespace c = frame_code;

// One row of the table: the pair to match and the handler it selects. It stays a plain aggregate
// of constants so that the table can be constexpr, and the array takes its size from the number of
// rows, so adding a row needs no count to be updated.
struct Route {
  std::uint8_t type;
  std::uint8_t code;
  Handler handler;
};

// The whole vocabulary a terminal may answer with. 0xB4, 0xB5/0x01 and 0xB5/0xE5 are absent on
// purpose: the vibration terminal's reports and upgrade answer are not shown.
constexpr std::array kRoutes = {
    Route{t::kHumidity, c::kReport1, Handler::HumidityReport},
    Route{t::kHumidity, c::kTempAlarm, Handler::HumidityReport},
    Route{t::kHumidity, c::kHumidityAlarm, Handler::HumidityReport},
    Route{t::kHumidity, c::kTemperatureTest, Handler::HumidityReport},
    Route{t::kHumidity, c::kWriteConfig, Handler::HumidityWriteAddOne},
    Route{t::kHumidity, c::kReadConfig, Handler::HumidityConfig},
    Route{t::kHumidity, c::kReadVersion, Handler::ConnectVersion},
    Route{t::kHumidity, c::kReboot, Handler::Confirmation},
    Route{t::kHumidity, c::kEnterUpgrade, Handler::Confirmation},
    Route{t::kHumidity, c::kPowerTest, Handler::Confirmation},

    Route{t::kSmoke, c::kReport1, Handler::SmokeReport},
    Route{t::kSmoke, c::kReport2, Handler::SmokeReport},
    Route{t::kSmoke, c::kReport3, Handler::SmokeReport},
    Route{t::kSmoke, c::kNbWriteConfig, Handler::Confirmation},
    Route{t::kSmoke, c::kNbReboot, Handler::Confirmation},
    Route{t::kSmoke, c::kWriteConfig, Handler::Confirmation},
    Route{t::kSmoke, c::kNbReadConfig, Handler::SmokeNbConfig},
    Route{t::kSmoke, c::kNbReadVersion, Handler::VersionText},
    Route{t::kSmoke, c::kNbUpgrade, Handler::OpenSerialUpgrade},
    Route{t::kSmoke, c::kNbSignal, Handler::NbSignal},
    Route{t::kSmoke, c::kReadConfig, Handler::SmokeLoraConfig},
    Route{t::kSmoke, c::kReadVersion, Handler::ConnectVersion},

    Route{t::kAngle, c::kReport1, Handler::AngleReport1},
    Route{t::kAngle, c::kReport2, Handler::AngleReport2},
    Route{t::kAngle, c::kWriteConfig, Handler::Confirmation},
    Route{t::kAngle, c::kReadConfig, Handler::AngleConfig},
    Route{t::kAngle, c::kReadVersion, Handler::ConnectVersion},

    Route{t::kLevel, c::kReport1, Handler::LevelReport},
    Route{t::kLevel, c::kNbWriteConfig, Handler::Confirmation},
    Route{t::kLevel, c::kNbReboot, Handler::Confirmation},
    Route{t::kLevel, c::kNbUpgrade, Handler::Confirmation},
    Route{t::kLevel, c::kWriteConfig, Handler::Confirmation},
    Route{t::kLevel, c::kReboot, Handler::Confirmation},
    Route{t::kLevel, c::kEnterUpgrade, Handler::Confirmation},
    Route{t::kLevel, c::kNbReadConfig, Handler::LevelNbConfig},
    Route{t::kLevel, c::kNbReadVersion, Handler::VersionText},
    Route{t::kLevel, c::kReadConfig, Handler::LevelLoraConfig},
    Route{t::kLevel, c::kReadVersion, Handler::VersionText},

    Route{t::kVibration, c::kWriteConfig, Handler::VibrationParameters},
    Route{t::kVibration, c::kReadConfig, Handler::VibrationParameters},
    Route{t::kVibration, c::kReadVersion, Handler::VersionText},
    Route{t::kVibration, c::kReboot, Handler::Confirmation},
    Route{t::kVibration, c::kPowerTest, Handler::Confirmation},
    Route{t::kVibration, c::kSensitivityTest, Handler::Confirmation},
};

}  // namespace

// Scans the rows from the top and returns at the first match, so a second row with the same pair
// would never be reached; keep each pair unique. Row order has no other effect. For example, 0xB1
// with 0xD6 gives NbSignal, while 0xB2 with 0xD6 matches no row.
std::optional<Handler> FindHandler(std::uint8_t type, std::uint8_t code) {
  for (const Route& r : kRoutes) {
    if (r.type == type && r.code == code) return r.handler;
  }
  // An unknown type and a known type with an unlisted code end alike here; the caller cannot tell
  // them apart.
  return std::nullopt;
}

}  // namespace tarnwick

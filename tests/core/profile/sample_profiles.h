/*
 * Builds, for a given terminal kind, a filled-in Profile that the tests encode, convert to
 * controls and back, or overlay with one unit's values. The kind decides which sides are filled:
 * `lora` in every case, `nb` for Smoke and Level alone. Values are the texts a settings file
 * holds, numbers included, so tests compare strings and not parsed numbers. Several tests spell
 * out these texts or the list entries they map to, so a change here has to be carried over to
 * them.
 */
#pragma once
// One profile per kind with every value away from the page's default, so that a key lost or
// mixed up on the way shows.
#include "profile/profile.h"

namespace tarnwick::test {

// A new profile is built on each call, so a test may reset a side or assign a key without touching
// another test's data. A side left unassigned stays unset, which is how `Section(side)` tells a
// caller to skip it.
inline Profile SampleProfile(TerminalKind kind) {
  Profile p;
  p.kind = kind;
  switch (kind) {
    case TerminalKind::Th:
      p.lora = FieldValues{{"frequency", "470.5"},       {"breathing_time", "16ms"},
                           {"node_address", "12345"},    {"network_address", "7"},
                           {"power", "Level5"},          {"collection_time", "30"},
                           {"temperature_alarm", "-10"}, {"humidity_alarm", "85"}};
      break;
    case TerminalKind::Smoke:
      p.lora = FieldValues{{"frequency", "433.92"},  {"breathing_time", "2ms"},
                           {"node_address", "4242"}, {"network_address", "255"},
                           {"power", "Level1"},      {"collection_frequency", "15s"}};
      p.nb = FieldValues{
          {"device_address", "77"}, {"server_address", "10.20.30.40"}, {"remote_port", "5683"}};
      break;
    case TerminalKind::Angle:
      // There is no `power` key here: a section must hold exactly the fields `SectionFields` lists
      // for its side, because the round-trip tests compare the sizes.
      p.lora = FieldValues{{"frequency", "475"},
                           {"breathing_time", "64ms"},
                           {"node_address", "9"},
                           {"network_address", "12"},
                           {"angle_deviation", "45"}};
      break;
    case TerminalKind::Level:
      p.lora = FieldValues{{"frequency", "470"},
                           {"breathing_time", "8ms"},
                           {"node_address", "501"},
                           {"network_address", "3"},
                           {"power", "Level6"},
                           {"period", "15"},
                           {"device_model", "MX-40kq20V3TNP2L4Q8"},
                           {"sensor_command", "01 03 00 02 00 01 25 CA"},
                           {"power_on_time", "8"},
                           {"line_speed", "19200"},
                           {"line_parity", "EVEN"}};
      // Keys shared with the `lora` side carry other values here (period 60 against 15, speed 4800
      // against 19200), so reading the wrong side fails a comparison.
      p.nb = FieldValues{{"device_address", "502"}, {"server_address", "192.168.1.9"},
                         {"remote_port", "7000"},   {"period", "60"},
                         {"device_model", "无"},    {"sensor_command", "02 04 00 00"},
                         {"power_on_time", "12"},   {"line_speed", "4800"},
                         {"line_parity", "ODD"}};
      break;
    case TerminalKind::Vibration:
      p.lora = FieldValues{{"frequency", "490.25"},   {"breathing_time", "4ms"},
                           {"node_address", "88"},    {"network_address", "1"},
                           {"power", "Level3"},       {"alarm_on", "false"},
                           {"collection_time", "10"}, {"temperature_alarm", "70"},
                           {"x_alarm", "1.5"},        {"y_alarm", "2.25"},
                           {"z_alarm", "-3"}};
      break;
  }
  return p;
}

}  // namespace tarnwick::test

/*
 * Converts between a section's keyed texts and the control structs of the terminal pages, in both
 * directions. Combos are entry texts in the map and list indexes in the structs, with -1 for no
 * selection. Default-constructed structs are the one source of defaults: the readers fall back on
 * them for absent keys, and PageValues turns them into a map. DefaultSection hands that map out,
 * while EncodeSection lays the caller's values over it before calling EncodeSide. A key must be
 * spelled alike in reader and writer, or its value is lost to the default on the way back.
 */
#include "profile/section_controls.h"

#include <span>
#include <string_view>

#include "protocol/combo_entries.h"
#include "protocol/side_encoder.h"

namespace tarnwick {
namespace {

namespace combo = combo_entries;

// The fallback is for an absent key; a key that is there with an empty text gives the empty text.
std::string Text(const FieldValues& values, std::string_view key, std::string fallback) {
  const auto it = values.find(key);
  return it == values.end() ? std::move(fallback) : it->second;
}

// With entries A, B, C the text B gives 1, D gives -1 and an absent key gives the fallback. The
// match is exact, so a difference in case or a stray space also ends in -1.
int Entry(const FieldValues& values, std::string_view key,
          std::span<const std::string_view> entries, int fallback) {
  const auto it = values.find(key);
  if (it == values.end()) return fallback;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i] == it->second) return static_cast<int>(i);
  }
  return -1;
}

// The reverse of Entry. An index outside the list, -1 included, gives "", which Entry reads back
// as -1 as long as the list has no empty entry.
std::string EntryText(std::span<const std::string_view> entries, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) return {};
  return std::string(entries[static_cast<std::size_t>(index)]);
}

// An absent key takes the fallback, but a text that does not split takes a fresh
// ServerAddressFields, so a bad address is not replaced by the default one.
ServerAddressFields Server(const FieldValues& values, const ServerAddressFields& fallback) {
  const auto it = values.find("server_address");
  if (it == values.end()) return fallback;
  return SplitServerAddress(it->second).value_or(ServerAddressFields{});
}

// Joins the fields unchecked: four empty ones give "...".
std::string ServerText(const ServerAddressFields& fields) {
  return fields[0] + "." + fields[1] + "." + fields[2] + "." + fields[3];
}

// `v` holds the values, `d` the defaults for keys it lacks. Combos may come back as -1, which is
// passed on as it is.
RadioControls Radio(const FieldValues& v, const RadioControls& d) {
  RadioControls r;
  r.frequency = Text(v, "frequency", d.frequency);
  r.breathingEntry = Entry(v, "breathing_time", combo::kBreathingTime, d.breathingEntry);
  r.nodeAddress = Text(v, "node_address", d.nodeAddress);
  r.networkAddress = Text(v, "network_address", d.networkAddress);
  r.powerEntry = Entry(v, "power", combo::kPower, d.powerEntry);
  return r;
}

// Writes all five keys even when a combo has no selection: "power" is then there with "", so a
// later read gives -1 and not the default.
void PutRadio(FieldValues& v, const RadioControls& r) {
  v["frequency"] = r.frequency;
  v["breathing_time"] = EntryText(combo::kBreathingTime, r.breathingEntry);
  v["node_address"] = r.nodeAddress;
  v["network_address"] = r.networkAddress;
  v["power"] = EntryText(combo::kPower, r.powerEntry);
}

// The six collector settings both sides of the liquid-level terminal share.
template <class Controls>
void ReadCollector(const FieldValues& v, const Controls& d, Controls& c) {
  // A template because the two liquid-level structs are separate types; it needs the same member
  // names in both.
  c.period = Text(v, "period", d.period);
  c.modelEntry = Entry(v, "device_model", combo::kDeviceModel, d.modelEntry);
  c.command = Text(v, "sensor_command", d.command);
  c.powerOnTime = Text(v, "power_on_time", d.powerOnTime);
  c.speedEntry = Entry(v, "line_speed", combo::kLineSpeed, d.speedEntry);
  c.parityEntry = Entry(v, "line_parity", combo::kLineParity, d.parityEntry);
}

// Counterpart of ReadCollector: a setting added to one has to be added to the other with the same
// key and entry list.
template <class Controls>
void PutCollector(FieldValues& v, const Controls& c) {
  v["period"] = c.period;
  v["device_model"] = EntryText(combo::kDeviceModel, c.modelEntry);
  v["sensor_command"] = c.command;
  v["power_on_time"] = c.powerOnTime;
  v["line_speed"] = EntryText(combo::kLineSpeed, c.speedEntry);
  v["line_parity"] = EntryText(combo::kLineParity, c.parityEntry);
}

}  // namespace

HumidityControls ToHumidityControls(const FieldValues& v) {
  // `d` stays untouched as the source of fallbacks, while `c` collects the result.
  const HumidityControls d;
  HumidityControls c;
  c.radio = Radio(v, d.radio);
  c.collectionTime = Text(v, "collection_time", d.collectionTime);
  c.temperatureAlarm = Text(v, "temperature_alarm", d.temperatureAlarm);
  c.humidityAlarm = Text(v, "humidity_alarm", d.humidityAlarm);
  return c;
}

FieldValues ValuesOf(const HumidityControls& c) {
  FieldValues v;
  PutRadio(v, c.radio);
  v["collection_time"] = c.collectionTime;
  v["temperature_alarm"] = c.temperatureAlarm;
  v["humidity_alarm"] = c.humidityAlarm;
  return v;
}

SmokeLoraControls ToSmokeLoraControls(const FieldValues& v) {
  const SmokeLoraControls d;
  SmokeLoraControls c;
  c.radio = Radio(v, d.radio);
  c.collectionFrequencyEntry =
      Entry(v, "collection_frequency", combo::kCollectionFrequency, d.collectionFrequencyEntry);
  return c;
}

FieldValues ValuesOf(const SmokeLoraControls& c) {
  FieldValues v;
  PutRadio(v, c.radio);
  v["collection_frequency"] = EntryText(combo::kCollectionFrequency, c.collectionFrequencyEntry);
  return v;
}

SmokeNbControls ToSmokeNbControls(const FieldValues& v) {
  const SmokeNbControls d;
  SmokeNbControls c;
  c.deviceAddress = Text(v, "device_address", d.deviceAddress);
  c.server = Server(v, d.server);
  c.remotePort = Text(v, "remote_port", d.remotePort);
  return c;
}

FieldValues ValuesOf(const SmokeNbControls& c) {
  FieldValues v;
  v["device_address"] = c.deviceAddress;
  v["server_address"] = ServerText(c.server);
  v["remote_port"] = c.remotePort;
  return v;
}

AngleControls ToAngleControls(const FieldValues& v) {
  const AngleControls d;
  AngleControls c;
  // The radio settings are members of AngleControls itself and there is no power among them, so
  // Radio and PutRadio, which handle "power" too, do not fit here.
  c.frequency = Text(v, "frequency", d.frequency);
  c.breathingEntry = Entry(v, "breathing_time", combo::kBreathingTime, d.breathingEntry);
  c.nodeAddress = Text(v, "node_address", d.nodeAddress);
  c.networkAddress = Text(v, "network_address", d.networkAddress);
  c.deviation = Text(v, "angle_deviation", d.deviation);
  return c;
}

FieldValues ValuesOf(const AngleControls& c) {
  FieldValues v;
  v["frequency"] = c.frequency;
  v["breathing_time"] = EntryText(combo::kBreathingTime, c.breathingEntry);
  v["node_address"] = c.nodeAddress;
  v["network_address"] = c.networkAddress;
  v["angle_deviation"] = c.deviation;
  return v;
}

LevelLoraControls ToLevelLoraControls(const FieldValues& v) {
  const LevelLoraControls d;
  LevelLoraControls c;
  c.radio = Radio(v, d.radio);
  // Defaults go before the result; both have the same type, so swapping them would compile and
  // leave `c` unread.
  ReadCollector(v, d, c);
  return c;
}

FieldValues ValuesOf(const LevelLoraControls& c) {
  FieldValues v;
  PutRadio(v, c.radio);
  // The radio and collector keys do not overlap, so neither call overwrites what the other wrote.
  PutCollector(v, c);
  return v;
}

LevelNbControls ToLevelNbControls(const FieldValues& v) {
  const LevelNbControls d;
  LevelNbControls c;
  c.deviceAddress = Text(v, "device_address", d.deviceAddress);
  c.server = Server(v, d.server);
  c.remotePort = Text(v, "remote_port", d.remotePort);
  ReadCollector(v, d, c);
  return c;
}

FieldValues ValuesOf(const LevelNbControls& c) {
  FieldValues v;
  v["device_address"] = c.deviceAddress;
  v["server_address"] = ServerText(c.server);
  v["remote_port"] = c.remotePort;
  PutCollector(v, c);
  return v;
}

VibrationControls ToVibrationControls(const FieldValues& v) {
  const VibrationControls d;
  VibrationControls c;
  c.radio = Radio(v, d.radio);
  // An absent key takes the page's state; any text other than kSwitchOn, a misspelt one included,
  // reads as off. CheckForm is where such a text gets refused.
  c.alarmOn = Text(v, "alarm_on", d.alarmOn ? kSwitchOn : kSwitchOff) == kSwitchOn;
  c.collectionTime = Text(v, "collection_time", d.collectionTime);
  c.temperatureAlarm = Text(v, "temperature_alarm", d.temperatureAlarm);
  c.xAlarm = Text(v, "x_alarm", d.xAlarm);
  c.yAlarm = Text(v, "y_alarm", d.yAlarm);
  c.zAlarm = Text(v, "z_alarm", d.zAlarm);
  return c;
}

FieldValues ValuesOf(const VibrationControls& c) {
  FieldValues v;
  PutRadio(v, c.radio);
  v["alarm_on"] = c.alarmOn ? kSwitchOn : kSwitchOff;
  v["collection_time"] = c.collectionTime;
  v["temperature_alarm"] = c.temperatureAlarm;
  v["x_alarm"] = c.xAlarm;
  v["y_alarm"] = c.yAlarm;
  v["z_alarm"] = c.zAlarm;
  return v;
}

namespace {

// The values of the page's controls as they start, the NB server address empty.
FieldValues PageValues(TerminalKind kind, RadioSide side) {
  // Matters for Smoke and Level alone; the other kinds have one struct and give its values for
  // either side.
  const bool nb = side == RadioSide::Nb;
  FieldValues v;
  switch (kind) {
    case TerminalKind::Th:
      v = ValuesOf(HumidityControls{});
      break;
    case TerminalKind::Smoke:
      v = nb ? ValuesOf(SmokeNbControls{}) : ValuesOf(SmokeLoraControls{});
      break;
    case TerminalKind::Angle:
      v = ValuesOf(AngleControls{});
      break;
    case TerminalKind::Level:
      v = nb ? ValuesOf(LevelNbControls{}) : ValuesOf(LevelLoraControls{});
      break;
    case TerminalKind::Vibration:
      v = ValuesOf(VibrationControls{});
      break;
  }
  return v;
}

}  // namespace

FieldValues DefaultSection(TerminalKind kind, RadioSide side) {
  // Needed because PageValues does not test the side: for Th and Nb it would return the humidity
  // values.
  if (!HasSide(kind, side)) return {};
  FieldValues v = PageValues(kind, side);
  // The page starts with an empty address; this one has the four fields that CheckForm asks for.
  // EncodeSection calls PageValues directly and so does not get it.
  if (side == RadioSide::Nb) v["server_address"] = "0.0.0.0";
  return v;
}

// A partial section is no error here: with "power" as the one key in `v`, the rest is encoded from
// the page's defaults. CheckSection therefore looks for missing keys before it calls this.
EncodeResult<Payload> EncodeSection(TerminalKind kind, RadioSide side, const FieldValues& v) {
  // A key the values lack keeps the page's control default.
  FieldValues page = PageValues(kind, side);
  // The caller's text must win over the default; a plain insert would keep the page's value for a
  // key already there.
  for (const auto& [key, text] : v) page.insert_or_assign(key, text);
  return EncodeSide(kind, side, page);
}

}  // namespace tarnwick

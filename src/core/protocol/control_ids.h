#pragma once
// Control ids of the pages, where the command table and the window meet. Each page sets these as
// the object names of its widgets (for example "1011"); the page maps the settings' keys to them
// once (field_controls.h), and tests find a widget by the same number. Ids are per page: the same
// number names different controls on different pages.

namespace tarnwick {

// The radio parameter block and the record list carry the same ids on every page that has them.
namespace radio_ids {
inline constexpr int kBreathingTime = 1000;  // combo
inline constexpr int kPower = 1002;          // combo (not on the angle page)
inline constexpr int kFrequency = 1005;      // edit
inline constexpr int kNetworkAddress = 1006;
inline constexpr int kNodeAddress = 1011;  // "节点地址:" or, on the liquid-level page, "设备地址:"
}  // namespace radio_ids

inline constexpr int kRecordListId = 1010;  // report list of pages 1 to 4

// Temperature/humidity page, dialog 139.
namespace humidity_ids {
inline constexpr int kBreathingTime = radio_ids::kBreathingTime;
inline constexpr int kPower = radio_ids::kPower;
inline constexpr int kWrite = 1003;
inline constexpr int kRead = 1004;
inline constexpr int kFrequency = radio_ids::kFrequency;
inline constexpr int kNetworkAddress = radio_ids::kNetworkAddress;
inline constexpr int kCollectionTime = 1007;
inline constexpr int kTemperatureAlarm = 1008;
inline constexpr int kHumidityAlarm = 1009;
inline constexpr int kRecordList = kRecordListId;
inline constexpr int kNodeAddress = radio_ids::kNodeAddress;
inline constexpr int kExcel = 1012;
inline constexpr int kVersion = 1013;
inline constexpr int kReadVersion = 1014;
inline constexpr int kReboot = 1016;
inline constexpr int kEnterUpgrade = 1017;
inline constexpr int kPowerTest = 1018;
inline constexpr int kTemperatureTest = 1019;
inline constexpr int kAddOne = 1023;  // check box "加1"
}  // namespace humidity_ids

// Smoke page, dialog 140: a LoRa area, an NB area and one shared version/signal box.
namespace smoke_ids {
inline constexpr int kBreathingTime = radio_ids::kBreathingTime;
inline constexpr int kPower = radio_ids::kPower;
inline constexpr int kLoraWrite = 1003;
inline constexpr int kLoraRead = 1004;
inline constexpr int kFrequency = radio_ids::kFrequency;
inline constexpr int kNetworkAddress = radio_ids::kNetworkAddress;
inline constexpr int kVersionOrSignal = 1007;  // "版本/场强:"
inline constexpr int kNbDeviceAddress = 1008;
inline constexpr int kNbRemotePort = 1009;
inline constexpr int kRecordList = kRecordListId;
inline constexpr int kNodeAddress = radio_ids::kNodeAddress;
inline constexpr int kReadRfVersion = 1012;
inline constexpr int kCollectionFrequency = 1013;  // combo "3s", "9s", "15s"
inline constexpr int kNbWrite = 1014;
inline constexpr int kNbServerIp = 1015;  // IP address control
inline constexpr int kNbRead = 1016;
inline constexpr int kReadNbVersion = 1017;
inline constexpr int kNbFota = 1018;
inline constexpr int kNbReboot = 1019;
inline constexpr int kReadNbSignal = 1020;
}  // namespace smoke_ids

// Angle page, dialog 141. No power combo.
namespace angle_ids {
inline constexpr int kBreathingTime = radio_ids::kBreathingTime;
inline constexpr int kWrite = 1003;
inline constexpr int kRead = 1004;
inline constexpr int kFrequency = radio_ids::kFrequency;
inline constexpr int kNetworkAddress = radio_ids::kNetworkAddress;
inline constexpr int kVersion = 1007;
inline constexpr int kRecordList = kRecordListId;
inline constexpr int kNodeAddress = radio_ids::kNodeAddress;
inline constexpr int kAngleDeviation = 1012;
inline constexpr int kReadVersion = 1014;
}  // namespace angle_ids

// Liquid-level page, dialog 145: a LoRa area and an NB area.
namespace level_ids {
// LoRa area.
inline constexpr int kBreathingTime = radio_ids::kBreathingTime;
inline constexpr int kPower = radio_ids::kPower;
inline constexpr int kWrite = 1003;
inline constexpr int kRead = 1004;
inline constexpr int kFrequency = radio_ids::kFrequency;
inline constexpr int kNetworkAddress = radio_ids::kNetworkAddress;
inline constexpr int kSensorCommand = 1007;
inline constexpr int kPeriod = 1008;
inline constexpr int kDeviceModel = 1009;  // combo
inline constexpr int kRecordList = kRecordListId;
inline constexpr int kDeviceAddress = radio_ids::kNodeAddress;
inline constexpr int kReadVersion = 1012;
inline constexpr int kVersion = 1013;
inline constexpr int kReset = 1014;
inline constexpr int kEnterUpgrade = 1016;
inline constexpr int kPowerOnTime = 1022;
inline constexpr int kLineSpeed = 1023;   // combo
inline constexpr int kLineParity = 1024;  // combo
// NB area.
inline constexpr int kNbDeviceAddress = 1015;
inline constexpr int kNbSensorCommand = 1017;
inline constexpr int kNbDeviceModel = 1018;  // combo
inline constexpr int kNbPeriod = 1019;
inline constexpr int kNbServerIp = 1025;  // IP address control
inline constexpr int kNbRemotePort = 1026;
inline constexpr int kNbVersion = 1027;
inline constexpr int kNbPowerOnTime = 1028;
inline constexpr int kNbReadVersion = 1029;
inline constexpr int kNbWrite = 1030;
inline constexpr int kNbRead = 1031;
inline constexpr int kNbReset = 1032;
inline constexpr int kNbLineSpeed = 1033;   // combo
inline constexpr int kNbLineParity = 1034;  // combo
inline constexpr int kNbEnterUpgrade = 1035;
inline constexpr int kNbFota = 1036;
}  // namespace level_ids

// Vibration page, dialog 147. No record list.
namespace vibration_ids {
inline constexpr int kBreathingTime = radio_ids::kBreathingTime;
inline constexpr int kPower = radio_ids::kPower;
inline constexpr int kWrite = 1003;
inline constexpr int kRead = 1004;
inline constexpr int kFrequency = radio_ids::kFrequency;
inline constexpr int kNetworkAddress = radio_ids::kNetworkAddress;
inline constexpr int kReadVersion = 1007;
inline constexpr int kReset = 1008;
inline constexpr int kPowerTest = 1009;
inline constexpr int kSensitivityTest = 1010;
inline constexpr int kNodeAddress = radio_ids::kNodeAddress;
inline constexpr int kCollectionTime = 1012;
inline constexpr int kTemperatureAlarm = 1013;
inline constexpr int kXAlarm = 1014;
inline constexpr int kYAlarm = 1015;
inline constexpr int kZAlarm = 1016;
inline constexpr int kVersion = 1017;
inline constexpr int kAlarmOn = 1039;   // radio button "打开报警"
inline constexpr int kAlarmOff = 1040;  // radio button "关闭报警"
}  // namespace vibration_ids

}  // namespace tarnwick

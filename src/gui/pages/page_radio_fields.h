#pragma once
// The controls of the radio parameter block as a page shows them: frequency (1005), breathing
// time (1000), node address (1011), network address (1006) and, where the page has it, the
// transmit power (1002). The page places them; the page's field map reads them by key.
#include <QtGlobal>

#include "protocol/field_schema.h"

class QComboBox;
class QLineEdit;
class QWidget;

namespace tarnwick {

struct RadioFieldOptions {
  const char* networkDefault = "00";
  int nodeMaxTyped = 10;      // characters the user may type into the node address
  int frequencyMaxTyped = 0;  // 0: no limit
  bool powerControl = true;   // the angle page has none
};

struct RadioFields {
  QLineEdit* frequency = nullptr;       // "434"
  QComboBox* breathing = nullptr;       // "32ms"
  QLineEdit* nodeAddress = nullptr;     // "0"
  QLineEdit* networkAddress = nullptr;  // networkDefault
  QComboBox* power = nullptr;           // "Level7"; nullptr without a power control
};

RadioFields NewRadioFields(QWidget* page, const RadioFieldOptions& options = {});

// Labels and units of the five controls.
inline constexpr char kFrequencyLabel[] = QT_TRANSLATE_NOOP("tarnwick::Page", "发送频率:");
inline constexpr char kFrequencyUnit[] = "MHz";
inline constexpr char kBreathingLabel[] = QT_TRANSLATE_NOOP("tarnwick::Page", "呼吸时间:");
inline constexpr char kBreathingUnit[] = "ms";
inline constexpr char kNodeAddressLabel[] = QT_TRANSLATE_NOOP("tarnwick::Page", "节点地址:");
inline constexpr char kNetworkAddressLabel[] = QT_TRANSLATE_NOOP("tarnwick::Page", "网络地址:");
inline constexpr char kPowerLabel[] = QT_TRANSLATE_NOOP("tarnwick::Page", "发送功率:");
inline constexpr char kPowerUnit[] = "db";

}  // namespace tarnwick

/*
 * Creates the radio block's controls with their start values and typing limits and returns them in
 * a RadioFields, leaving the layout to the caller.
 */
#include "pages/page_radio_fields.h"

#include <QComboBox>
#include <QLineEdit>

#include "pages/page_controls.h"
#include "protocol/combo_entries.h"
#include "protocol/control_ids.h"

namespace tarnwick {

namespace {
// A position in the entry list, not a value: reordering kBreathingTime changes the entry a new
// page starts on.
constexpr int kDefaultBreathing = 4;  // "32ms"
constexpr int kDefaultPower = 6;      // "Level7"
}  // namespace

RadioFields NewRadioFields(QWidget* page, const RadioFieldOptions& options) {
  using Chars = TypedInput::Chars;
  RadioFields f;
  f.frequency =
      NewEdit(page, radio_ids::kFrequency, "434", Chars::Decimal, options.frequencyMaxTyped);
  f.breathing =
      NewCombo(page, radio_ids::kBreathingTime, combo_entries::kBreathingTime, kDefaultBreathing);
  f.nodeAddress = NewEdit(page, radio_ids::kNodeAddress, "0", Chars::Digits, options.nodeMaxTyped);
  f.networkAddress =
      NewEdit(page, radio_ids::kNetworkAddress, options.networkDefault, Chars::Digits);
  // Without the option f.power stays nullptr, so callers must test it before use.
  if (options.powerControl) {
    f.power = NewCombo(page, radio_ids::kPower, combo_entries::kPower, kDefaultPower);
  }
  return f;
}

}  // namespace tarnwick

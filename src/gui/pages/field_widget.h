#pragma once
// A setting's value in the widget that shows it, by the setting's type: an edit's text, a
// combo's entry (by its source text), an IP address, or a pair of on/off radio buttons.
#include <QString>

#include "protocol/field_schema.h"

class QWidget;

namespace tarnwick {

// Whether `widget` can show `text` as it is: a combo has the entry, an edit takes the length,
// an IP address control gets a.b.c.d, an on/off button kSwitchOn or kSwitchOff.
[[nodiscard]] bool FieldFits(const SettingField& field, QWidget* widget, const QString& text);

// The value `widget` shows, as a settings file keeps it: an edit's text, the source text of a
// combo's entry ("" with none selected), "a.b.c.d" with a field left empty as "", kSwitchOn or
// kSwitchOff. Empty for a widget not of the field's sort.
[[nodiscard]] QString FieldValue(const SettingField& field, const QWidget* widget);

// Shows `text` in `widget`. A combo without the entry ("" among them) selects none; a text an
// edit cannot hold is cut to its length. False when the widget is not of the field's sort.
bool PutFieldValue(const SettingField& field, QWidget* widget, const QString& text);

}  // namespace tarnwick

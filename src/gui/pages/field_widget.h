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

// Shows `text` in `widget`. A combo without the entry ("" among them) selects none; a text an
// edit cannot hold is cut to its length. False when the widget is not of the field's sort.
bool PutFieldValue(const SettingField& field, QWidget* widget, const QString& text);

}  // namespace tarnwick

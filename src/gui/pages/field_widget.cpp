/*
 * Checks, reads and fills the widget that shows one setting, picking the widget class from the
 * setting's type. The three public functions switch over the same types: a combo, an IP address
 * edit, a checkable button, and a line edit for the rest. The widget is cast before use, so a null
 * or mismatched one gives false or an empty string. PutFieldValue doesn't report a text that the
 * widget can't show, so a caller that cares must ask FieldFits first.
 */
#include "pages/field_widget.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <array>

#include "protocol/field_values.h"
#include "widgets/ip_address_edit.h"

namespace tarnwick {
namespace {

bool IsServerAddress(const QString& text) {
  const QStringList parts = text.split(QLatin1Char('.'));
  if (parts.size() != 4) return false;
  for (const QString& part : parts) {
    bool ok = false;
    // A failed conversion returns 0, which passes the range test, so ok is needed too; it is read
    // after toUInt has set it.
    if (part.toUInt(&ok) > 255 || !ok) return false;
  }
  return true;
}

// Searches the entries' data, not the translated text on display, so the result doesn't depend on
// the interface language. Gives -1 when no entry matches.
int EntryIndex(const QComboBox& combo, const QString& text) {
  return combo.findData(text, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

// An on/off setting shown by a pair of radio buttons: "off" checks the other button of the pair.
void PutSwitch(QAbstractButton& on, bool checked) {
  if (checked) {
    on.setChecked(true);
    return;
  }
  // An exclusive group won't let its checked button be unchecked directly, so the other button has
  // to be checked instead.
  if (QButtonGroup* group = on.group()) {
    for (QAbstractButton* other : group->buttons()) {
      if (other != &on) {
        other->setChecked(true);
        return;
      }
    }
  }
  // Reached when the button has no group or is alone in it.
  on.setChecked(false);
}

}  // namespace

bool FieldFits(const SettingField& field, QWidget* widget, const QString& text) {
  switch (field.type) {
    case FieldType::Combo: {
      auto* combo = qobject_cast<QComboBox*>(widget);
      return combo && EntryIndex(*combo, text) >= 0;
    }
    case FieldType::ServerAddress:
      return qobject_cast<IpAddressEdit*>(widget) && IsServerAddress(text);
    case FieldType::Switch: {
      auto* button = qobject_cast<QAbstractButton*>(widget);
      return button && button->isCheckable() &&
             (text == QLatin1String(kSwitchOn) || text == QLatin1String(kSwitchOff));
    }
    default: {
      // A longer text would be cut short by the edit without a word.
      auto* edit = qobject_cast<QLineEdit*>(widget);
      return edit && text.size() <= edit->maxLength();
    }
  }
}

QString FieldValue(const SettingField& field, const QWidget* widget) {
  switch (field.type) {
    case FieldType::Combo: {
      const auto* combo = qobject_cast<const QComboBox*>(widget);
      return combo ? combo->currentData(Qt::UserRole).toString() : QString();
    }
    case FieldType::ServerAddress: {
      const auto* ip = qobject_cast<const IpAddressEdit*>(widget);
      if (!ip) return {};
      const std::array<QString, 4> fields = ip->FieldTexts();
      // An empty field keeps its place: "10", "", "0", "1" become "10..0.1", which FieldFits would
      // refuse.
      return QStringList(fields.begin(), fields.end()).join(QLatin1Char('.'));
    }
    case FieldType::Switch: {
      const auto* button = qobject_cast<const QAbstractButton*>(widget);
      if (!button) return {};
      return QLatin1String(button->isChecked() ? kSwitchOn : kSwitchOff);
    }
    default: {
      const auto* edit = qobject_cast<const QLineEdit*>(widget);
      return edit ? edit->text() : QString();
    }
  }
}

bool PutFieldValue(const SettingField& field, QWidget* widget, const QString& text) {
  switch (field.type) {
    case FieldType::Combo: {
      auto* combo = qobject_cast<QComboBox*>(widget);
      if (!combo) return false;
      // An unknown text gives index -1, which clears the selection, and the result is still true.
      combo->setCurrentIndex(EntryIndex(*combo, text));
      return true;
    }
    case FieldType::ServerAddress: {
      auto* ip = qobject_cast<IpAddressEdit*>(widget);
      if (!ip) return false;
      ip->SetText(text);
      return true;
    }
    case FieldType::Switch: {
      auto* button = qobject_cast<QAbstractButton*>(widget);
      if (!button || !button->isCheckable()) return false;
      // Any text other than kSwitchOn, an empty one included, switches the setting off.
      PutSwitch(*button, text == QLatin1String(kSwitchOn));
      return true;
    }
    default: {
      auto* edit = qobject_cast<QLineEdit*>(widget);
      if (!edit) return false;
      edit->setText(text);
      return true;
    }
  }
}

}  // namespace tarnwick

#pragma once
// What the liquid-level and vibration pages add to the shared page building blocks: a field
// across the whole width of a two-column grid, and the refusal of a write whose controls do not
// encode.
#include <QWidget>

#include "pages/page_message.h"
#include "pages/sensor_page.h"
#include "protocol/encode_result.h"
#include "widgets/ip_address_edit.h"

class QGridLayout;

namespace tarnwick {

// Columns of a grid of two "label | field | unit" cells side by side: 0-2 and 3-5.
inline constexpr int kLeftCell = 0;
inline constexpr int kRightCell = 3;

// Lets the fields take the spare width and keeps the two cells apart.
void SetUpTwoCellGrid(QGridLayout* grid);

// label | field spanning the rest of the row; the label is the field's buddy and a page text.
void AddWideField(QGridLayout* grid, int row, const char* label, QWidget* field);

// True when `result` is an error: it has been shown, naming the field, and the cursor put
// into that field (into the field of an IP address to correct). The caller then sends nothing.
template <class T>
bool Refused(SensorPage& page, const PageMessage& messages, const EncodeResult<T>& result) {
  const EncodeError* error = ErrorOf(result);
  if (!error) return false;
  messages.WarnEncodeError(&page, *error);
  QWidget* field = page.FieldWidget(error->side, error->key);
  if (auto* ip = qobject_cast<IpAddressEdit*>(field)) {
    ip->FocusFirstToCorrect();
  } else if (field) {
    field->setFocus();
  }
  return true;
}

}  // namespace tarnwick

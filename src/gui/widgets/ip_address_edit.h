#pragma once
// An IPv4 address control: four fields of 0..255 separated by dots, typed as in the usual
// four-field control. A dot, or a third digit, moves on to the next field (selected, so typing
// replaces it); Backspace at the start of a field (or in an empty one) moves back to the end of
// the previous one; pasting "a.b.c.d" into any field fills all four; a keystroke that would
// make a field above 255, or that is not a digit, does nothing. What the fields show is what
// Fields() and FieldTexts() give.
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>

namespace tarnwick {

class IpAddressEdit : public QWidget {
  Q_OBJECT
 public:
  explicit IpAddressEdit(QWidget* parent = nullptr);

  void SetFields(const std::array<std::uint8_t, 4>& fields);
  // An empty field reads as 0 here; a write refuses it (FieldTexts() shows it empty), so that
  // nothing the user cannot see is sent.
  std::array<std::uint8_t, 4> Fields() const;
  // The four fields as shown, left first; "" for an empty field.
  std::array<QString, 4> FieldTexts() const;
  QString Text() const;  // "a.b.c.d"

  // "a.b.c.d" with four numbers 0..255 fills the four fields and returns true; anything else
  // changes nothing and returns false.
  bool SetText(const QString& text);

  // Puts the cursor into field `index` (0..3): at its end, or selecting it all.
  enum class Cursor { AtEnd, SelectAll };
  void FocusField(int index, Cursor cursor);
  // Puts the cursor into the first field a write would refuse (an empty one), else the first.
  void FocusFirstToCorrect();

 private:
  class Field;
  std::array<Field*, 4> fields_{};
  bool movedOnByDigit_ = false;  // the last key was a third digit that moved to the next field
};

}  // namespace tarnwick

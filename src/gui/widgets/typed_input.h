#pragma once
// What the user may type into an edit: only digits (or digits and one decimal point, for a
// frequency), and only up to a length. The check looks
// at the user's own edits (typing, pasting, dropping), never at text the program puts there,
// so a read-back frequency "434.00" or an address "-2147483648" stays whole and can still be
// corrected key by key. A validator would refuse every edit of such a text.
#include <QObject>
#include <QString>

class QLineEdit;

namespace tarnwick {

class TypedInput : public QObject {
  Q_OBJECT
 public:
  enum class Chars { Any, Digits, Decimal };

  // Watches `edit` for its whole life. maxTyped 0: no length limit.
  static TypedInput* Attach(QLineEdit* edit, Chars chars, int maxTyped = 0);

  Chars AllowedChars() const { return chars_; }
  int MaxTyped() const { return maxTyped_; }

 private:
  TypedInput(QLineEdit* edit, Chars chars, int maxTyped);
  void OnChanged(const QString& text);
  void OnEdited(const QString& text);

  QLineEdit* edit_;
  Chars chars_;
  int maxTyped_;
  QString before_;  // the text before the latest change
  QString last_;    // the latest text
};

}  // namespace tarnwick

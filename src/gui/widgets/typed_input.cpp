#include "widgets/typed_input.h"

#include <QLineEdit>
#include <algorithm>

namespace tarnwick {

TypedInput* TypedInput::Attach(QLineEdit* edit, Chars chars, int maxTyped) {
  return new TypedInput(edit, chars, maxTyped);
}

TypedInput::TypedInput(QLineEdit* edit, Chars chars, int maxTyped)
    : QObject(edit), edit_(edit), chars_(chars), maxTyped_(maxTyped), last_(edit->text()) {
  before_ = last_;
  connect(edit, &QLineEdit::textChanged, this, &TypedInput::OnChanged);
  connect(edit, &QLineEdit::textEdited, this, &TypedInput::OnEdited);
}

void TypedInput::OnChanged(const QString& text) {
  before_ = last_;
  last_ = text;
}

void TypedInput::OnEdited(const QString& text) {
  // textChanged may come before or after textEdited; either way `old` is the text the user
  // started from.
  const QString old = last_ == text ? before_ : last_;

  // The edit replaced old[prefix, old.size() - suffix) by text[prefix, text.size() - suffix).
  qsizetype prefix = 0;
  while (prefix < old.size() && prefix < text.size() && old[prefix] == text[prefix]) ++prefix;
  qsizetype suffix = 0;
  while (suffix < old.size() - prefix && suffix < text.size() - prefix &&
         old[old.size() - 1 - suffix] == text[text.size() - 1 - suffix]) {
    ++suffix;
  }
  const QString inserted = text.mid(prefix, text.size() - prefix - suffix);
  const qsizetype keptOld = prefix + suffix;

  const QChar point = QLatin1Char('.');
  // A decimal text keeps one point: the first one typed, unless the kept text has one already.
  bool hasPoint = text.left(prefix).contains(point) || text.right(suffix).contains(point);
  QString allowed;
  for (QChar c : inserted) {
    const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (chars_ == Chars::Any || digit) {
      allowed += c;
    } else if (chars_ == Chars::Decimal && c == point && !hasPoint) {
      allowed += c;
      hasPoint = true;
    }
  }
  if (maxTyped_ > 0) allowed.truncate(std::max<qsizetype>(0, maxTyped_ - keptOld));
  if (allowed == inserted) return;

  edit_->setText(text.left(prefix) + allowed + text.right(suffix));
  edit_->setCursorPosition(static_cast<int>(prefix + allowed.size()));
}

}  // namespace tarnwick

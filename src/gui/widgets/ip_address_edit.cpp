#include "widgets/ip_address_edit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

namespace tarnwick {

namespace {

constexpr int kFieldDigits = 3;
constexpr int kFieldMax = 255;

// Empty, or up to three digits worth at most 255.
bool IsFieldText(const QString& text) {
  if (text.size() > kFieldDigits) return false;
  for (QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  }
  return text.isEmpty() || text.toInt() <= kFieldMax;
}

}  // namespace

// One of the four fields. Keys are judged before the line edit sees them; text that arrives
// another way (the context menu's paste, a drop) is judged after, and undone when it does not fit.
class IpAddressEdit::Field : public QLineEdit {
 public:
  Field(IpAddressEdit* owner, int index) : QLineEdit(owner), owner_(owner), index_(index) {
    // No length limit of the line edit's own: it would cut a whole address pasted through the
    // context menu to its first three characters before OnEdited could fill all four fields.
    setAlignment(Qt::AlignCenter);
    setObjectName(QString("field%1").arg(index));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
      if (IsFieldText(text)) lastGood_ = text;
    });
    connect(this, &QLineEdit::textEdited, this, &Field::OnEdited);
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->matches(QKeySequence::Paste)) {
      const QString pasted = QGuiApplication::clipboard()->text().trimmed();
      if (owner_->SetText(pasted)) {
        owner_->FocusField(3, Cursor::AtEnd);
        return;
      }
      if (!IsFieldText(Replaced(pasted))) return;
      QLineEdit::keyPressEvent(event);
      return;
    }
    switch (event->key()) {
      case Qt::Key_Backspace:
      case Qt::Key_Left:
        if (index_ > 0 && cursorPosition() == 0 && !hasSelectedText()) {
          owner_->FocusField(index_ - 1, Cursor::AtEnd);
          return;
        }
        break;
      case Qt::Key_Right:
        if (index_ < 3 && cursorPosition() == text().size() && !hasSelectedText()) {
          owner_->FocusField(index_ + 1, Cursor::AtEnd);
          // At the start of the next field, as the arrow reads.
          owner_->fields_[static_cast<std::size_t>(index_ + 1)]->setCursorPosition(0);
          return;
        }
        break;
      default:
        break;
    }
    const QString typed = event->text();
    // After a third digit has moved on, the dot the user types next is already done.
    const bool dotDone = owner_->movedOnByDigit_;
    owner_->movedOnByDigit_ = false;
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (command || typed.size() != 1 || !typed[0].isPrint()) {
      QLineEdit::keyPressEvent(event);  // editing and navigation keys, shortcuts
      return;
    }
    if (typed == QLatin1String(".")) {
      if (!dotDone && index_ < 3 && !text().isEmpty()) {
        owner_->FocusField(index_ + 1, Cursor::SelectAll);
      }
      return;
    }
    if (!IsFieldText(Replaced(typed))) return;  // not a digit, or the field would pass 255
    QLineEdit::keyPressEvent(event);
    if (index_ < 3 && text().size() == kFieldDigits && cursorPosition() == kFieldDigits) {
      owner_->FocusField(index_ + 1, Cursor::SelectAll);
      owner_->movedOnByDigit_ = true;
    }
  }

 private:
  // The text after `insert` replaced the selection or went in at the cursor.
  QString Replaced(const QString& insert) const {
    QString t = text();
    if (hasSelectedText()) {
      t.replace(selectionStart(), selectedText().size(), insert);
    } else {
      t.insert(cursorPosition(), insert);
    }
    return t;
  }

  void OnEdited(const QString& text) {
    if (IsFieldText(text)) return;
    if (owner_->SetText(text.trimmed())) return;  // a whole address dropped into one field
    setText(lastGood_);
  }

  IpAddressEdit* owner_;
  int index_;
  QString lastGood_;
};

IpAddressEdit::IpAddressEdit(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (i > 0) layout->addWidget(new QLabel(".", this));
    fields_[i] = new Field(this, static_cast<int>(i));
    layout->addWidget(fields_[i]);
  }
  // Focus given to the control (through its label, or after a refused write) lands in the
  // first field.
  setFocusProxy(fields_[0]);
}

void IpAddressEdit::SetFields(const std::array<std::uint8_t, 4>& fields) {
  for (std::size_t i = 0; i < fields_.size(); ++i) fields_[i]->setText(QString::number(fields[i]));
}

std::array<std::uint8_t, 4> IpAddressEdit::Fields() const {
  std::array<std::uint8_t, 4> out{};
  // A field holds at most 255 (IsFieldText), so the value fits.
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    out[i] = static_cast<std::uint8_t>(fields_[i]->text().toInt());
  }
  return out;
}

std::array<QString, 4> IpAddressEdit::FieldTexts() const {
  std::array<QString, 4> out;
  for (std::size_t i = 0; i < fields_.size(); ++i) out[i] = fields_[i]->text();
  return out;
}

QString IpAddressEdit::Text() const {
  const auto f = Fields();
  return QString("%1.%2.%3.%4").arg(f[0]).arg(f[1]).arg(f[2]).arg(f[3]);
}

bool IpAddressEdit::SetText(const QString& text) {
  const QStringList parts = text.split(QLatin1Char('.'));
  if (parts.size() != static_cast<qsizetype>(fields_.size())) return false;
  for (const QString& part : parts) {
    if (part.isEmpty() || !IsFieldText(part)) return false;
  }
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    fields_[i]->setText(parts[static_cast<qsizetype>(i)]);
  }
  return true;
}

void IpAddressEdit::FocusField(int index, Cursor cursor) {
  Field* field = fields_.at(static_cast<std::size_t>(index));
  field->setFocus(Qt::OtherFocusReason);
  if (cursor == Cursor::SelectAll) {
    field->selectAll();
  } else {
    field->deselect();
    field->setCursorPosition(static_cast<int>(field->text().size()));
  }
}

void IpAddressEdit::FocusFirstToCorrect() {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const QString text = fields_[i]->text();
    if (text.isEmpty() || !IsFieldText(text)) {
      FocusField(static_cast<int>(i), Cursor::SelectAll);
      return;
    }
  }
  FocusField(0, Cursor::SelectAll);
}

}  // namespace tarnwick

/*
 * Creates the controls the sensor pages are made of and helps to lay them out. The New...
 * functions give a control its page as parent, which then owns it, and its control id as object
 * name, by which it can be found later. AddField and SetTabChain then work on controls that
 * already exist.
 */
#include "pages/page_controls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string>

#include "widgets/core_text.h"

namespace tarnwick {

QLineEdit* NewEdit(QWidget* page, int id, const char* text, TypedInput::Chars chars, int maxTyped) {
  auto* edit = new QLineEdit(Utf8(text), page);
  edit->setObjectName(QString::number(id));
  TypedInput::Attach(edit, chars, maxTyped);
  return edit;
}

QLineEdit* NewReadOnlyBox(QWidget* page, int id) {
  auto* box = new QLineEdit(page);
  box->setObjectName(QString::number(id));
  box->setReadOnly(true);
  return box;
}

QComboBox* NewCombo(QWidget* page, int id, std::span<const std::string_view> entries,
                    int selected) {
  auto* combo = new QComboBox(page);
  combo->setObjectName(QString::number(id));
  // An entry shows in the interface language and keeps its own text as data, which is what a
  // profile names.
  for (std::string_view entry : entries) {
    const std::string text(entry);
    combo->addItem(CoreText(text), QString::fromStdString(text));
  }
  // Set after the entries are in; an index outside the list would leave nothing selected.
  combo->setCurrentIndex(selected);
  return combo;
}

QPushButton* NewButton(QWidget* page, int id, const char* text) {
  auto* button = new QPushButton(PageText(text), page);
  button->setObjectName(QString::number(id));
  button->setProperty(kSourceTextProperty, Utf8(text));
  // Keeps Enter from pressing the button when the page sits inside a dialog.
  button->setAutoDefault(false);
  return button;
}

QPushButton* NewCommandButton(QWidget* page, TerminalKind kind, RadioSide side, CommandOp op) {
  const PageCommand* command = FindCommand(kind, side, op);
  // The kind, side and op must name a command in the table, as the result is dereferenced next.
  Q_ASSERT(command);
  return NewButton(page, command->button, command->text);
}

void AddField(QGridLayout* grid, int row, int column, const char* label, QWidget* field,
              const char* unit) {
  // The label gets the field's parent, so the field should already have one.
  auto* name = new QLabel(PageText(label), field->parentWidget());
  name->setBuddy(field);
  grid->addWidget(name, row, column, Qt::AlignRight | Qt::AlignVCenter);
  grid->addWidget(field, row, column + 1);
  if (unit) grid->addWidget(new QLabel(Utf8(unit), field->parentWidget()), row, column + 2);
}

void SetTabChain(std::initializer_list<QWidget*> widgets) {
  QWidget* previous = nullptr;
  // Links neighbours in pairs: for A, B, C it sets A to B, then B to C.
  for (QWidget* w : widgets) {
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

}  // namespace tarnwick

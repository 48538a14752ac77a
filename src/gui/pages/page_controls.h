#pragma once
// Building blocks of the sensor pages: controls named by their control id, and a grid row of
// label, field and unit in which the label names the field for assistive technology.
#include <QCoreApplication>
#include <QString>
#include <initializer_list>
#include <span>
#include <string_view>

#include "kind/page_commands.h"
#include "widgets/typed_input.h"

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tarnwick {

inline QString Utf8(const char* text) {
  return QString::fromUtf8(text);
}

// A label or button text of the pages in the interface language; the caller marks the literal
// with QT_TRANSLATE_NOOP("tarnwick::Page", ...) so that lupdate finds it.
inline QString PageText(const char* text) {
  return QCoreApplication::translate("tarnwick::Page", text);
}

// The property a page button keeps its Chinese text in, so a log line naming the button can
// reach the journal in Chinese whatever language the button shows.
inline constexpr char kSourceTextProperty[] = "sourceText";

// An edit with its default text; what the user may type into it is limited as TypedInput says.
QLineEdit* NewEdit(QWidget* page, int id, const char* text,
                   TypedInput::Chars chars = TypedInput::Chars::Any, int maxTyped = 0);

// A read-only text box that a reply fills (version, signal strength).
QLineEdit* NewReadOnlyBox(QWidget* page, int id);

// A drop-down list with `entries`, `selected` chosen.
QComboBox* NewCombo(QWidget* page, int id, std::span<const std::string_view> entries, int selected);

// `text` is a page text (PageText).
QPushButton* NewButton(QWidget* page, int id, const char* text);

// The button of a kind's command, with the command's text and control id.
QPushButton* NewCommandButton(QWidget* page, TerminalKind kind, RadioSide side, CommandOp op);

// label | field | unit, from `column` on; the label is the field's buddy. A null unit leaves
// its cell empty. The label is a page text (PageText); the unit is shown as it is.
void AddField(QGridLayout* grid, int row, int column, const char* label, QWidget* field,
              const char* unit = nullptr);

// Tab moves through `widgets` in this order: reading order rather than creation order. A widget
// made of several fields (the IP address) is listed field by field.
void SetTabChain(std::initializer_list<QWidget*> widgets);

}  // namespace tarnwick

#pragma once
// Warnings a page shows in a message box. The box is modal, so tests install a hook that
// records the text instead of showing it (or close the box themselves).
#include <QMessageBox>
#include <QString>
#include <QWidget>
#include <functional>
#include <utility>

#include "protocol/encode_result.h"
#include "widgets/core_text.h"
#include "widgets/program_title.h"

namespace tarnwick {

class PageMessage {
 public:
  // Called in place of the message box when set: (title, text).
  using Hook = std::function<void(const QString& title, const QString& text)>;

  void SetHook(Hook hook) { hook_ = std::move(hook); }

  // A warning with an OK button, titled with the program's title wherever the page sits.
  void Warn(QWidget* parent, const QString& text) const {
    const QString title = QString::fromUtf8(kProgramTitle);
    if (hook_) {
      hook_(title, text);
      return;
    }
    QMessageBox::warning(parent, title, text, QMessageBox::Ok);
  }

  // A refused input: the field's label first, so the user sees which control to fix.
  void WarnEncodeError(QWidget* parent, const EncodeError& error) const {
    Warn(parent, CoreText(error.field) + QLatin1Char(' ') + CoreText(error.message));
  }

 private:
  Hook hook_;
};

}  // namespace tarnwick

/*
 * Builds the exit question and shows it modally; anything but Yes, closing the box included,
 * counts as staying.
 */
#include "exit_question.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace tarnwick {

std::unique_ptr<QMessageBox> MakeExitQuestionBox(QWidget* parent) {
  auto box = std::make_unique<QMessageBox>(
      QMessageBox::Question, QCoreApplication::translate("tarnwick::ExitQuestion", kExitTitle),
      QCoreApplication::translate("tarnwick::ExitQuestion", kExitText),
      QMessageBox::Yes | QMessageBox::No, parent);
  // Enter confirms the exit without moving the focus.
  box->setDefaultButton(QMessageBox::Yes);
  return box;
}

bool AskExit(QWidget* parent) {
  return MakeExitQuestionBox(parent)->exec() == QMessageBox::Yes;
}

}  // namespace tarnwick

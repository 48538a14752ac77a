#include "status_panes.h"

#include <QFontMetrics>
#include <QLabel>

#include "widgets/message_area.h"

namespace tarnwick {
namespace {

QLabel* Indicator(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignCenter);
  label->setMinimumWidth(label->fontMetrics().horizontalAdvance(text) + 8);
  // The lock states are the keyboard's and cannot be read portably; the panes show greyed.
  label->setEnabled(false);
  return label;
}

}  // namespace

StatusPanes::StatusPanes(QWidget* parent) : QStatusBar(parent) {
  setObjectName("statusBar");
  setSizeGripEnabled(false);  // the frame has a fixed size

  // One area for the idle text, the tips and the errors: the status bar hides it while a tip
  // shows, so no two texts are ever drawn over each other.
  message_ = new MessageArea(this);
  message_->setObjectName("messagePane");
  message_->SetIdleText(tr(kIdleText));
  addWidget(message_, 1);

  caps_ = Indicator("CAP", this);
  status_ = new QLabel(tr(kStatusPaneText), this);
  status_->setObjectName("statusPane");
  status_->setMinimumWidth(status_->fontMetrics().horizontalAdvance(status_->text()) + 8);
  num_ = Indicator("NUM", this);
  scroll_ = Indicator("SCRL", this);
  for (QLabel* pane : {caps_, status_, num_, scroll_}) addPermanentWidget(pane);
}

void StatusPanes::SetStatus(const QString& text) {
  status_->setText(text);
}

void StatusPanes::ShowError(const QString& text) {
  message_->ShowError(text);
}

void StatusPanes::ClearError() {
  message_->Clear();
}

QString StatusPanes::Status() const {
  return status_->text();
}

QStringList StatusPanes::PaneTexts() const {
  return {message_->Whole(), caps_->text(), status_->text(), num_->text(), scroll_->text()};
}

}  // namespace tarnwick

#include "log_page.h"

#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "fonts.h"

namespace tarnwick {

namespace {

QColor ColourOf(LogSeverity severity) {
  switch (severity) {
    case LogSeverity::Error:
      return QColor(255, 0, 0);
    case LogSeverity::Reply:
      return QColor(0, 0, 255);
    case LogSeverity::Normal:
      break;
  }
  return QColor(0, 0, 0);
}

}  // namespace

LogPage::LogPage(QWidget* parent) : QWidget(parent), edit_(new QTextEdit(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(edit_);
  edit_->setObjectName(QString::number(kEditId));
  edit_->setAcceptRichText(false);
  edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  edit_->setFont(LogFont());
  // Every appended line would otherwise sit on the undo stack for the whole run.
  edit_->setUndoRedoEnabled(false);
  resize(600, 400);
}

void LogPage::Append(LogSeverity severity, const QString& text) {
  QTextCharFormat format;
  format.setFont(LogFont(), QTextCharFormat::FontPropertiesAll);
  format.setForeground(ColourOf(severity));

  if (!burstOpen_) {
    burst_ = QTextCursor(edit_->document());
    burst_.beginEditBlock();
    burstOpen_ = true;
    EndBurstLater();
  }
  // At the very end, whatever the user typed or selected meanwhile.
  burst_.movePosition(QTextCursor::End);
  burst_.insertText(text, format);
  burst_.insertBlock(QTextBlockFormat(), format);
}

// Closes the burst once control is back in the event loop, then shows the last line.
void LogPage::EndBurstLater() {
  QTimer::singleShot(0, this, [this] {
    burst_.endEditBlock();
    burstOpen_ = false;
    QScrollBar* bar = edit_->verticalScrollBar();
    bar->setValue(bar->maximum());
  });
}

}  // namespace tarnwick

#include "app/dialg_log.h"

#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "app/fonts.h"

namespace {

QColor FromColorRef(std::uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

}  // namespace

CDialg_Log::CDialg_Log(QWidget* parent) : QWidget(parent), edit_(new QTextEdit(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(edit_);
  edit_->setObjectName(QString::number(kEditId));
  edit_->setAcceptRichText(false);
  edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  edit_->setFont(tarnwick::LogFont());
  // Every appended line would otherwise sit on the undo stack for the whole run.
  edit_->setUndoRedoEnabled(false);
  resize(600, 400);
}

void CDialg_Log::Append(std::uint32_t colour, const QString& text) {
  QTextCharFormat format;
  format.setFont(tarnwick::LogFont(), QTextCharFormat::FontPropertiesAll);
  format.setForeground(FromColorRef(colour));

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
void CDialg_Log::EndBurstLater() {
  QTimer::singleShot(0, this, [this] {
    burst_.endEditBlock();
    burstOpen_ = false;
    QScrollBar* bar = edit_->verticalScrollBar();
    bar->setValue(bar->maximum());
  });
}

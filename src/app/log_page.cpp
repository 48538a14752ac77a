/*
 * Shows log lines in a text edit, signals each one, and can save the page's text to a file. The
 * first Append in an event-loop turn opens an edit block and queues its end; later ones in that
 * turn join the block. Source texts are also kept in a list until TakeEarlySources is first
 * called, so a listener connected afterwards can catch up.
 */
#include "log_page.h"

#include <QDateTime>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QSaveFile>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "fonts.h"
#include "widgets/dialog_folder.h"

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
  // Normal ends up here, as would a value outside the enum.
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
  edit_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(edit_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu* menu = MakeContextMenu();
    // Nobody else deletes the popup menu; popup() returns at once, so it has to delete itself when
    // it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(edit_->viewport()->mapToGlobal(at));
  });
  resize(600, 400);
}

QMenu* LogPage::MakeContextMenu() {
  QMenu* menu = edit_->createStandardContextMenu();
  menu->addSeparator();
  QAction* save = menu->addAction(tr("保存日志"));
  save->setObjectName("saveLog");
  connect(save, &QAction::triggered, this, &LogPage::AskAndSave);
  return menu;
}

// QSaveFile writes to a temporary file and replaces the target only in commit(), so a failure at
// any of the three steps leaves the old file alone.
QString LogPage::SaveTo(const QString& path) const {
  QString text = edit_->toPlainText();
  // Appended lines already end in a newline; this covers text the user typed at the end. An empty
  // page gives an empty file.
  if (!text.isEmpty() && !text.endsWith('\n')) text += '\n';
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
    return file.errorString();
  }
  return {};
}

void LogPage::AskAndSave() {
  const QString name =
      tr("日志") + QDateTime::currentDateTime().toString("-yyyyMMdd-hhmmss") + ".txt";
  QFileDialog dialog(this, tr("保存日志"), QString(), tr("文本文件 (*.txt);;所有文件 (*)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  const QString path = DialogFolder(Setting::LogFolder).Exec(dialog, name);
  // No path means there is nothing to save to, so it ends without a message.
  if (path.isEmpty()) return;
  if (const QString error = SaveTo(path); !error.isEmpty()) {
    QMessageBox::warning(this, tr("保存日志"), tr("日志没有保存到%1:%2").arg(path, error));
  }
}

// Hands the list over and leaves it empty, so a second call returns nothing. Connect to
// lineAppended in the same turn, or lines in between are missed.
QStringList LogPage::TakeEarlySources() {
  earlyTaken_ = true;
  return std::exchange(earlySources_, {});
}

void LogPage::Append(LogSeverity severity, const LogText& text) {
  QTextCharFormat format;
  format.setFont(LogFont(), QTextCharFormat::FontPropertiesAll);
  format.setForeground(ColourOf(severity));

  // Only the first line of a burst opens the block, so each beginEditBlock is matched by the one
  // endEditBlock queued here.
  if (!burstOpen_) {
    burst_ = QTextCursor(edit_->document());
    burst_.beginEditBlock();
    burstOpen_ = true;
    EndBurstLater();
  }
  // At the very end, whatever the user typed or selected meanwhile.
  burst_.movePosition(QTextCursor::End);
  burst_.insertText(text.shown, format);
  // Leaves an empty paragraph at the end for the next line to fill; the plain block format keeps
  // it from inheriting the previous paragraph's.
  burst_.insertBlock(QTextBlockFormat(), format);
  if (!earlyTaken_) earlySources_ << text.source;
  emit lineAppended(severity, text.shown, text.source);
}

// Closes the burst once control is back in the event loop, then shows the last line.
void LogPage::EndBurstLater() {
  // With this page as context, the call is dropped if the page is destroyed first. Scrolling waits
  // until the block has ended, because the scroll bar's maximum is only up to date once the new
  // lines are laid out.
  QTimer::singleShot(0, this, [this] {
    burst_.endEditBlock();
    burstOpen_ = false;
    QScrollBar* bar = edit_->verticalScrollBar();
    bar->setValue(bar->maximum());
  });
}

}  // namespace tarnwick

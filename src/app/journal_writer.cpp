/*
 * Passes lines to the journal at once and lets a single-shot timer flush them in batches. Errors
 * from a flush are turned into a bilingual text and signalled.
 */
#include "journal_writer.h"

#include <QTimer>

#include "widgets/log_text.h"

namespace tarnwick {

JournalWriter::JournalWriter(JournalSettings settings, Journal::Clock clock, QObject* parent)
    : QObject(parent),
      journal_(std::make_unique<Journal>(std::move(settings), std::move(clock))),
      timer_(new QTimer(this)) {
  timer_->setSingleShot(true);
  timer_->setInterval(kFlushMs);
  connect(timer_, &QTimer::timeout, this, &JournalWriter::Flush);
}

// Flushes the journal directly, so lines still waiting are written but no failed signal leaves a
// half-destroyed object.
JournalWriter::~JournalWriter() {
  journal_->Flush();
}

void JournalWriter::Write(const char* source, const QString& text) {
  journal_->Write(source, text.toStdString());
  // A running timer is not restarted: lines at 0, 10 and 20 ms all go out at 50 ms, and a steady
  // stream cannot keep postponing the flush.
  if (!timer_->isActive()) timer_->start();
}

void JournalWriter::Flush() {
  // A refused write is tried again with the next line; no timer spins meanwhile.
  (void)journal_->Flush();
  if (const auto error = journal_->TakeError()) {
    LogText text = QString(">") + LogText::FromCore(error->what) +
                   LogText::Same(":" + QString::fromStdString(error->path));
    if (!error->detail.empty()) {
      text = text + LogText::Same("(" + QString::fromStdString(error->detail) + ")");
    }
    emit failed(text.shown, text.source);
  }
}

}  // namespace tarnwick

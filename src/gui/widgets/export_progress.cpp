#include "widgets/export_progress.h"

#include <QProgressDialog>
#include <QTimer>
#include <algorithm>
#include <climits>

#include "widgets/program_title.h"

namespace tarnwick {
namespace {

constexpr int kDelayMs = 300;
constexpr int kStepMs = 100;

int Clamped(std::size_t n) {
  return static_cast<int>(std::min<std::size_t>(n, INT_MAX));
}

}  // namespace

ExportProgress::ExportProgress(QString text, QWidget* parent)
    : QObject(parent), text_(std::move(text)), parent_(parent), timer_(new QTimer(this)) {
  timer_->setInterval(kStepMs);
  connect(timer_, &QTimer::timeout, this, [this] {
    if (!dialog_ || !read_) return;
    const auto [done, total] = read_();
    // One step more than the rows: the last one is closing and checking the file.
    dialog_->setMaximum(Clamped(total + 1));
    dialog_->setValue(Clamped(done));
  });
}

void ExportProgress::Start(Reader read) {
  read_ = std::move(read);
  if (!dialog_) {
    dialog_ = new QProgressDialog(text_, QString(), 0, 1, parent_);
    dialog_->setWindowTitle(QString::fromUtf8(kProgramTitle));
    dialog_->setMinimumDuration(kDelayMs);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
  }
  const auto [done, total] = read_();
  dialog_->setRange(0, Clamped(total + 1));
  dialog_->setValue(Clamped(done));
  timer_->start();
}

void ExportProgress::Raise() {
  if (!dialog_) return;
  dialog_->show();
  dialog_->raise();
}

void ExportProgress::Stop() {
  timer_->stop();
  if (!dialog_) return;
  // A dialog that has not shown yet would show itself later from its own timer, at 100 %, and
  // stay: each piece of work gets a new one and this one goes.
  dialog_->hide();
  dialog_->deleteLater();
  dialog_ = nullptr;
}

}  // namespace tarnwick

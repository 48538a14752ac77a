#include "results_exporter.h"

#include <QFile>
#include <QProgressDialog>
#include <QTimer>
#include <algorithm>
#include <climits>

#include "results/results_export.h"
#include "results/sqlite_results_store.h"
#include "results_server/pg_results_store.h"
#include "widgets/core_text.h"
#include "widgets/program_title.h"

namespace tarnwick {
namespace {

// Short exports finish before a progress dialog would only flash.
constexpr int kProgressDelayMs = 300;
constexpr int kProgressStepMs = 100;

int Clamped(std::size_t n) {
  return static_cast<int>(std::min<std::size_t>(n, INT_MAX));
}

}  // namespace

ResultsExporter::ResultsExporter(QWidget* dialogParent, QObject* parent)
    : QObject(parent), dialogParent_(dialogParent), progressTimer_(new QTimer(this)) {
  progressTimer_->setInterval(kProgressStepMs);
  connect(progressTimer_, &QTimer::timeout, this, [this] {
    if (!progress_) return;
    // One step more than the units: the last one is closing and checking the file.
    progress_->setMaximum(Clamped(total_.load() + 1));
    progress_->setValue(Clamped(written_.load()));
  });
}

ResultsExporter::~ResultsExporter() {
  if (worker_.joinable()) worker_.join();
}

bool ResultsExporter::Start(Job job) {
  if (Busy()) {
    if (progress_) {
      progress_->show();
      progress_->raise();
    }
    return false;
  }
  written_ = 0;
  total_ = 0;
  if (!progress_) {
    // No cancel button, as for the record lists: stopping half way would only keep the old
    // workbook.
    progress_ = new QProgressDialog(tr(kExportingResultsText), QString(), 0, 1, dialogParent_);
    progress_->setWindowTitle(QString::fromUtf8(kProgramTitle));
    progress_->setMinimumDuration(kProgressDelayMs);
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
  }
  progress_->setRange(0, 1);
  progress_->setValue(0);
  progressTimer_->start();

  worker_ = std::thread([this, job = std::move(job)] {
    // Each export opens a connection of its own: the station's stays free for its units.
    SqliteResultsStore local;
    PgResultsStore remote;
    const bool fromServer = !job.server.empty();
    const ResultsStatus opened = fromServer ? remote.Open(job.server) : local.Open(job.localPath);
    Result<std::size_t, ExportFailure> written = std::size_t{0};
    if (!opened.ok()) {
      written = OtherExportFailure(opened.error().message, opened.error().reason);
    } else {
      const UnitSource source = [&](const std::function<bool(const UnitRecord&)>& row) {
        return fromServer ? remote.Stream(job.fromMs, job.toMs, "", row)
                          : local.Stream(job.fromMs, job.toMs, row);
      };
      written = ExportUnitSource(QFile::encodeName(job.target).toStdString(), source,
                                 [this](std::size_t done, std::size_t total) {
                                   written_.store(done, std::memory_order_relaxed);
                                   total_.store(total, std::memory_order_relaxed);
                                 });
    }
    const bool ok = written.ok();
    const qulonglong units = ok ? written.value() : 0;
    const QString text = ok ? QString() : CoreText(ExportFailedMessage(written.error()));
    const QString detail = ok ? QString() : QString::fromStdString(written.error().reason);
    // The destructor joins this thread, so the exporter is alive here; a queued call to an
    // exporter that goes before the event loop runs it is dropped with it.
    QMetaObject::invokeMethod(
        this, [this, ok, units, text, detail] { Finish(ok, units, text, detail); },
        Qt::QueuedConnection);
  });
  return true;
}

void ResultsExporter::Finish(bool ok, qulonglong units, const QString& text,
                             const QString& detail) {
  if (worker_.joinable()) worker_.join();
  progressTimer_->stop();
  if (progress_) {
    // A dialog that has not shown yet would show itself later from its own timer: each export
    // gets a new one.
    progress_->hide();
    progress_->deleteLater();
    progress_ = nullptr;
  }
  emit finished(ok, units, text, detail);
}

}  // namespace tarnwick

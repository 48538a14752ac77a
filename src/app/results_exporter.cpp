#include "results_exporter.h"

#include <QFile>

#include "results/results_export.h"
#include "results/sqlite_results_store.h"
#include "results_server/pg_results_store.h"
#include "widgets/core_text.h"
#include "widgets/export_progress.h"

namespace tarnwick {

ResultsExporter::ResultsExporter(QWidget* dialogParent, QObject* parent)
    : QObject(parent), progress_(new ExportProgress(tr(kExportingResultsText), dialogParent)) {}

ResultsExporter::~ResultsExporter() {
  if (worker_.joinable()) worker_.join();
}

bool ResultsExporter::Start(Job job) {
  if (Busy()) {
    progress_->Raise();
    return false;
  }
  written_ = 0;
  total_ = 0;
  progress_->Start([this] { return std::pair(written_.load(), total_.load()); });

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
  progress_->Stop();
  emit finished(ok, units, text, detail);
}

}  // namespace tarnwick

/*
 * Runs one production station from panel request to verdict and ties it to the results file, the
 * optional shared server and the window's log. A start passes through the open-port check and the
 * lazy opening of the store before a plan built from the request reaches the station. From then on
 * ticks and matching frames are passed in, and the station answers through the observer callbacks,
 * which update the panel and the log. Opening the store also starts the sender, whose news is
 * queued back to this object's thread. Runs end through Stop or OnHalted, and both finish in the
 * same unlocking step.
 */
#include "station_runner.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTimer>
#include <limits>

#include "link/com_names.h"
#include "protocol/radio_block.h"
#include "results/data_folder.h"
#include "results/results_export.h"
#include "results/station_name.h"
#include "results_server/server_texts.h"
#include "session.h"
#include "station/next_address.h"
#include "station/station_texts.h"
#include "station/unit_commands.h"
#include "station/unit_setup.h"
#include "widgets/core_text.h"
#include "widgets/dialog_folder.h"
#include "widgets/file_warnings.h"
#include "widgets/station_panel.h"

namespace tarnwick {
namespace {

// The core's texts in the interface language.
QString Text(std::string_view text) {
  return CoreText(std::string(text));
}

// The same, with the Chinese it was made from (for the journal).
LogText Twin(std::string_view text) {
  return LogText::FromCore(std::string(text));
}

// Local midnight as milliseconds since the epoch, or the first valid moment of a day whose
// midnight a clock change skips.
std::int64_t StartOfDayMs(const QDate& day) {
  return day.startOfDay().toMSecsSinceEpoch();
}

}  // namespace

StationRunner::StationRunner(Session& session, StationPanel& panel, QObject* parent)
    : QObject(parent),
      session_(session),
      panel_(panel),
      station_(session, store_, *this),
      exporter_(new ResultsExporter(&panel, this)),
      outage_(new QTimer(this)) {
  // One shot for each start: OnServerNews starts it when the server is away and stops it on
  // reconnection, so it fires only after an unbroken outage. With kLastingOutage at 2 minutes, %1
  // in the text becomes 2 and %2 the waiting count from the latest news.
  outage_->setSingleShot(true);
  outage_->setInterval(kLastingOutage);
  connect(outage_, &QTimer::timeout, this, [this] {
    if (serverState_.connected) return;
    outageTold_ = true;
    emit serverOutage(tr(kServerOutageText)
                          .arg(std::chrono::minutes(kLastingOutage).count())
                          .arg(serverState_.waiting));
  });
  // Defaults only; the setters replace them, so a test can run without the real folder or a
  // dialog.
  resultsPath_ = [] { return DefaultResultsPath(); };
  chooseExport_ = [](QWidget* owner) {
    QFileDialog dialog(owner, QCoreApplication::translate("tarnwick::StationRunner", "导出结果"),
                       QString(), QStringLiteral("Excel (*.xlsx)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    return DialogFolder(Setting::WorkbookFolder).Exec(dialog, QString::fromUtf8("产线结果.xlsx"));
  };
  // The result can be dropped because Start has already shown a refusal in the panel.
  connect(&panel_, &StationPanel::startRequested, this,
          [this](const StationRequest& request) { (void)Start(request); });
  connect(&panel_, &StationPanel::stopRequested, this, &StationRunner::Stop);
  connect(&panel_, &StationPanel::exportRequested, this, &StationRunner::Export);
  connect(exporter_, &ResultsExporter::finished, this, &StationRunner::Exported);
}

// Only stores the string. A sender picks it up when OpenStore really opens the file, so it has to
// be set before that; ExportTo reads it afresh for each export.
void StationRunner::SetResultsServer(std::string connection) {
  server_ = std::move(connection);
  panel_.OfferAllStations(!server_.empty());
}

StationRunner::~StationRunner() {
  // Nothing is told to a panel that may be gone already.
  closing_ = true;
  station_.Stop();
  // The station holds a plain pointer to the address source, so it is detached before addresses_
  // is destroyed. The source in turn goes before the sender that made it.
  station_.SetAddressSource(nullptr);
  addresses_.reset();
  sender_.reset();
  store_.Close();
}

// Opens the store on first need; later calls return at once, so the sender is started only by the
// call that opened the file. On failure the panel gets the message, while the log line adds the
// underlying reason after a colon.
bool StationRunner::OpenStore() {
  if (store_.IsOpen()) return true;
  const std::string path = resultsPath_();
  if (path.empty()) {
    panel_.ShowNotice(Text(kResultsNoFolderText), true);
    return false;
  }
  const auto opened = store_.Open(path);
  if (!opened.ok()) {
    const QString text = CoreText(opened.error().message);
    panel_.ShowNotice(text, true);
    Log(LogSeverity::Error, LogText::Same(QStringLiteral(">%1:%2"))
                                .arg(LogText::FromCore(opened.error().message),
                                     QString::fromStdString(opened.error().reason)));
    return false;
  }
  StartSender(path);
  return true;
}

void StationRunner::StartSender(const std::string& path) {
  if (server_.empty() || sender_) return;
  // The sender's thread hands its news to this object's thread; what is still queued when this
  // object goes is dropped with it.
  auto listener = [this](const ServerState& state, std::vector<CoreMessage> log) {
    // State and log are captured by value because the call runs later, when the listener's
    // arguments are gone.
    QMetaObject::invokeMethod(
        this, [this, state, log = std::move(log)] { OnServerNews(state, log); },
        Qt::QueuedConnection);
  };
  sender_ = std::make_unique<SenderThread>(std::make_unique<ResultsSender>(path, server_),
                                           std::move(listener));
  addresses_ = sender_->AddressesFor(StationName());
  station_.SetAddressSource(addresses_.get());
  // Gives the panel a server state at once instead of leaving it blank until the sender's first
  // news.
  OnServerNews(ServerState{}, {});
}

void StationRunner::OnServerNews(const ServerState& state, const std::vector<CoreMessage>& log) {
  if (closing_) return;
  serverState_ = state;
  panel_.ShowServer(CoreText(ServerStateText(state)), state.connected);
  // The clock runs from the moment the server went away, and stops when it is back.
  if (state.connected) {
    outage_->stop();
    outageTold_ = false;
  } else if (!outage_->isActive() && !outageTold_) {
    // Repeated news during one outage must not restart the timer: with a drop at 0 s and more news
    // at 30 s it still fires at 120 s. After that outageTold_ keeps it from starting again until
    // the server has been back.
    outage_->start();
  }
  for (const CoreMessage& line : log) {
    const bool bad = IsServerTrouble(line);
    Log(bad ? LogSeverity::Error : LogSeverity::Normal,
        QStringLiteral(">") + LogText::FromCore(line));
  }
}

void StationRunner::ShowFor(TerminalKind kind) {
  if (station_.Running()) return;
  // The kind is set first because OfferNextAddress reads it back from the panel.
  panel_.SetTarget(kind);
  OfferNextAddress();
}

void StationRunner::OfferNextAddress() {
  if (!OpenStore()) return;
  const auto next = ContinuingNodeAddress(store_, panel_.Kind());
  if (!next.ok()) {
    panel_.ShowNotice(CoreText(next.error().message), true);
    return;
  }
  panel_.SetFirstAddress(QString::fromStdString(FormatAddress8(next.value())));
}

// Checks run from cheapest to costliest, and nothing is locked or announced until the station has
// accepted the plan, so a refusal leaves the buttons and the panel's running state as they were.
bool StationRunner::Start(const StationRequest& request) {
  if (station_.Running()) return false;
  if (!session_.IsOpen()) {
    panel_.ShowNotice(tr(kStationPortClosedText), true);
    return false;
  }
  if (!OpenStore()) return false;

  StationPlan plan;
  plan.profile = request.profile;
  plan.units = request.units;
  plan.firstNodeAddress = request.firstNodeAddress;
  plan.countUp = request.countUp;
  plan.reuseAddresses = request.reuseAddresses;
  plan.unitListHash = request.unitListHash.toStdString();
  plan.timings.replyTimeout = replyTimeout_;
  plan.stationName = StationName();
  plan.port = ComName(session_.PortNumber());
  plan.profileName = request.profileName.toStdString();
  plan.profileHash = request.profileHash.toStdString();
  const auto begun = station_.Start(std::move(plan));
  if (!begun.ok()) {
    panel_.ShowNotice(CoreText(begun.error().message), true);
    return false;
  }
  // OnFrame compares incoming headers with this type, so it has to follow the kind of the run just
  // begun.
  frameType_ = FrameTypeOf(request.kind);
  Lock(true);
  panel_.SetRunning(true);
  Log(LogSeverity::Normal, LogText::Of(staticMetaObject, kStationStartedLog)
                               .arg(Twin(InfoOf(request.kind).name), request.profileName));
  for (const CoreMessage& warning : request.warnings) {
    Log(LogSeverity::Normal, WarningLogLine(warning));
  }
  emit started();
  return true;
}

void StationRunner::Stop() {
  if (!station_.Running()) return;
  station_.Stop();
  Finished();
}

// Shared end of a run, reached from Stop and from OnHalted. If the next address cannot be worked
// out, the field keeps its value and no notice is shown, so a halt reason is not overwritten.
void StationRunner::Finished() {
  Lock(false);
  panel_.SetRunning(false);
  Log(LogSeverity::Normal, LogText::Of(staticMetaObject, kStationStoppedLog));
  // The next start goes on where this one got to, not where it began. A notice of why the
  // station stopped stays shown.
  const auto next = ContinuingNodeAddress(store_, panel_.Kind());
  if (next.ok()) panel_.SetFirstAddress(QString::fromStdString(FormatAddress8(next.value())));
}

void StationRunner::Log(LogSeverity severity, const LogText& text) {
  emit logLine(severity, text.shown, text.source);
}

void StationRunner::Tick(std::chrono::milliseconds now) {
  if (station_.Running()) station_.Tick(now);
}

// Claims a frame only if a run is on, the type is the run's and the code is one of five: version,
// or write or read for the Lora or Nb side. An alarm of the same type with another code returns
// false and stays with the pages.
bool StationRunner::OnFrame(std::span<const std::uint8_t> frame, FrameHeader header) {
  if (!station_.Running() || header.type != frameType_) return false;
  const std::uint8_t code = header.code;
  const bool own = code == VersionCode() || code == WriteCode(RadioSide::Lora) ||
                   code == WriteCode(RadioSide::Nb) || code == ReadCode(RadioSide::Lora) ||
                   code == ReadCode(RadioSide::Nb);
  if (!own) return false;
  station_.OnFrame(frame, header);
  return true;
}

void StationRunner::OnPortLost() {
  station_.OnPortLost();
}

void StationRunner::OnStep(StationStep step) {
  if (closing_) return;
  panel_.ShowStep(step);
}

void StationRunner::OnVerdict(const UnitVerdict& verdict) {
  // The unit is in the local file now: on to the server, in the background.
  if (sender_) sender_->Wake();
  panel_.ShowVerdict(verdict);
  const bool pass = verdict.verdict == Verdict::Pass;
  LogText line =
      LogText::Of(staticMetaObject, kStationUnitLog)
          .arg(QString::fromStdString(verdict.nodeAddress), Twin(VerdictText(verdict.verdict)));
  // Only a unit that did not pass gets a reason, appended after a comma.
  if (!pass) line = line + LogText::Same(QStringLiteral(",")) + LogText::FromCore(verdict.reason);
  Log(pass ? LogSeverity::Normal : LogSeverity::Error, line);
  if (pass) emit unitPassed();
}

void StationRunner::OnCounters(const StationCounters& counters) {
  panel_.ShowCounters(counters);
}

void StationRunner::OnHalted(const CoreMessage& reason) {
  const QString text = CoreText(reason);
  panel_.ShowNotice(text, true);
  Log(LogSeverity::Error, QStringLiteral(">") + LogText::FromCore(reason));
  Finished();
}

// The range is half open: today runs from this midnight up to, but not including, the next. Taking
// both ends from the calendar keeps a 23 or 25 hour day whole.
void StationRunner::Export(bool allTime, bool allStations) {
  const QString path = chooseExport_(&panel_);
  if (path.isEmpty()) return;
  const QDate today = QDate::currentDate();
  if (allTime) {
    (void)ExportTo(path, 0, std::numeric_limits<std::int64_t>::max(), allStations);
  } else {
    (void)ExportTo(path, StartOfDayMs(today), StartOfDayMs(today.addDays(1)), allStations);
  }
}

// Fills either the server or the local path of the job, never both. A request for all stations
// without a configured server falls back to the local file. True means only that the export began;
// its outcome arrives in Exported.
bool StationRunner::ExportTo(const QString& path, std::int64_t fromMs, std::int64_t toMs,
                             bool allStations) {
  ResultsExporter::Job job{path, fromMs, toMs, {}, {}};
  if (allStations && !server_.empty()) {
    job.server = server_;
  } else {
    // The worker opens the file anew; opening it here first says early when it cannot be.
    if (!OpenStore()) return false;
    job.localPath = resultsPath_();
  }
  return exporter_->Start(std::move(job));
}

void StationRunner::Exported(bool ok, qulonglong units, const QString& text,
                             const QString& detail) {
  if (closing_) return;
  if (!ok) {
    panel_.ShowNotice(text, true);
    // The panel shows the readable text, while the log keeps the detail, the same in both of its
    // forms.
    Log(LogSeverity::Error, QStringLiteral(">") + LogText::Same(detail));
    return;
  }
  panel_.ShowNotice(tr(kResultsExportedText).arg(units), false);
}

// Locking records just the buttons it disabled itself, so unlocking does not enable one that was
// already off: of three buttons with one disabled, two are recorded and two come back. The
// recorded pointers turn null if a button is destroyed during the run, but those in lockable_ are
// plain and must be alive when a run starts.
void StationRunner::Lock(bool locked) {
  if (locked) {
    locked_.clear();
    for (QPushButton* button : lockable_) {
      if (!button->isEnabled()) continue;
      button->setEnabled(false);
      locked_.emplace_back(button);
    }
    return;
  }
  for (const QPointer<QPushButton>& button : locked_) {
    if (button) button->setEnabled(true);
  }
  locked_.clear();
}

}  // namespace tarnwick

#include "station_runner.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <limits>

#include "protocol/radio_block.h"
#include "results/data_folder.h"
#include "results/results_export.h"
#include "results/station_name.h"
#ifdef TARNWICK_HAVE_RESULTS_SERVER
#include "results_server/server_texts.h"
#endif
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

std::int64_t StartOfDayMs(const QDate& day) {
  return day.startOfDay().toMSecsSinceEpoch();
}

}  // namespace

StationRunner::StationRunner(Session& session, StationPanel& panel, QObject* parent)
    : QObject(parent), session_(session), panel_(panel), station_(session, store_, *this) {
  resultsPath_ = [] { return DefaultResultsPath(); };
  chooseExport_ = [](QWidget* owner) {
    QFileDialog dialog(owner, QCoreApplication::translate("tarnwick::StationRunner", "导出结果"),
                       QString(), QStringLiteral("Excel (*.xlsx)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    return DialogFolder(Setting::WorkbookFolder).Exec(dialog, QString::fromUtf8("产线结果.xlsx"));
  };
  connect(&panel_, &StationPanel::startRequested, this,
          [this](const StationRequest& request) { (void)Start(request); });
  connect(&panel_, &StationPanel::stopRequested, this, &StationRunner::Stop);
  connect(&panel_, &StationPanel::exportRequested, this, &StationRunner::Export);
}

StationRunner::~StationRunner() {
  // Nothing is told to a panel that may be gone already.
  closing_ = true;
  station_.Stop();
#ifdef TARNWICK_HAVE_RESULTS_SERVER
  sender_.reset();
#endif
  store_.Close();
}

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
#ifdef TARNWICK_HAVE_RESULTS_SERVER
  if (server_.empty() || sender_) return;
  // The sender's thread hands its news to this object's thread; what is still queued when this
  // object goes is dropped with it.
  auto listener = [this](const ServerState& state, std::vector<CoreMessage> log) {
    QMetaObject::invokeMethod(
        this, [this, state, log = std::move(log)] { OnServerNews(state, log); },
        Qt::QueuedConnection);
  };
  sender_ = std::make_unique<SenderThread>(std::make_unique<ResultsSender>(path, server_),
                                           std::move(listener));
  OnServerNews(ServerState{}, {});
#else
  (void)path;
  // This build keeps the local file only: the log says so once.
  if (!server_.empty()) {
    Log(LogSeverity::Error,
        LogText::Same(QStringLiteral(">[Results] server: this build has no results server")));
    server_.clear();
  }
#endif
}

#ifdef TARNWICK_HAVE_RESULTS_SERVER
void StationRunner::OnServerNews(const ServerState& state, const std::vector<CoreMessage>& log) {
  if (closing_) return;
  panel_.ShowServer(CoreText(ServerStateText(state)), state.connected);
  for (const CoreMessage& line : log) {
    const bool bad =
        line.format == kServerLostFormat || line.format == kServerAddressConflictFormat;
    Log(bad ? LogSeverity::Error : LogSeverity::Normal,
        QStringLiteral(">") + LogText::FromCore(line));
  }
}
#endif

void StationRunner::ShowFor(TerminalKind kind) {
  if (station_.Running()) return;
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
  plan.profileName = request.profileName.toStdString();
  plan.profileHash = request.profileHash.toStdString();
  const auto begun = station_.Start(std::move(plan));
  if (!begun.ok()) {
    panel_.ShowNotice(CoreText(begun.error().message), true);
    return false;
  }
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
#ifdef TARNWICK_HAVE_RESULTS_SERVER
  // The unit is in the local file now: on to the server, in the background.
  if (sender_) sender_->Wake();
#endif
  panel_.ShowVerdict(verdict);
  const bool pass = verdict.verdict == Verdict::Pass;
  LogText line =
      LogText::Of(staticMetaObject, kStationUnitLog)
          .arg(QString::fromStdString(verdict.nodeAddress), Twin(VerdictText(verdict.verdict)));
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

void StationRunner::Export(bool all) {
  const QString path = chooseExport_(&panel_);
  if (path.isEmpty()) return;
  const QDate today = QDate::currentDate();
  if (all) {
    (void)ExportTo(path, 0, std::numeric_limits<std::int64_t>::max());
  } else {
    (void)ExportTo(path, StartOfDayMs(today), StartOfDayMs(today.addDays(1)));
  }
}

bool StationRunner::ExportTo(const QString& path, std::int64_t fromMs, std::int64_t toMs) {
  if (!OpenStore()) return false;
  const auto units = store_.Query(fromMs, toMs);
  if (!units.ok()) {
    panel_.ShowNotice(CoreText(units.error().message), true);
    return false;
  }
  const auto written = ExportUnitRecords(QFile::encodeName(path).toStdString(), units.value());
  if (!written.ok()) {
    panel_.ShowNotice(CoreText(ExportFailedMessage(written.error())), true);
    Log(LogSeverity::Error,
        QStringLiteral(">") + LogText::Same(QString::fromStdString(written.error().reason)));
    return false;
  }
  panel_.ShowNotice(tr(kResultsExportedText).arg(units.value().size()), false);
  return true;
}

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

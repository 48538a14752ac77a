/*
 * Runs several serial ports side by side as one station, all from a single request made in the
 * window. Start opens the results store, builds one plan, makes a PortLine for each port, ties its
 * signals to a tile and to the totals, and then starts the lines. They share the store and one
 * numbering, so both have to outlive them. A run ends through Stop or when the last line reports
 * that it stopped, and either way the next address is worked out for the window.
 */
#include "port_station.h"

#include "port_line.h"
#include "protocol/radio_block.h"
#include "results/data_folder.h"
#include "results/station_name.h"
#include "results_server/server_texts.h"
#include "session.h"
#include "station/next_address.h"
#include "station/station_texts.h"
#include "widgets/core_text.h"
#include "widgets/file_warnings.h"
#include "widgets/port_tile.h"

namespace tarnwick {

PortStation::PortStation(MultiPortWindow& window, QObject* parent)
    : QObject(parent), window_(window) {
  resultsPath_ = [] { return DefaultResultsPath(); };
  connect(&window_, &MultiPortWindow::startRequested, this,
          [this](const std::vector<int>& ports, const StationRequest& request) {
            (void)Start(ports, request);
          });
  connect(&window_, &MultiPortWindow::stopRequested, this, &PortStation::Stop);
}

// The lines are children of this object, but QObject would delete them only after the store,
// numbering and addresses had been destroyed as members, so they are deleted by hand.
PortStation::~PortStation() {
  // The lines go before the store they record into and the addresses they take.
  for (PortLine* line : lines_) delete line;
  lines_.clear();
  addresses_.clear();
  sender_.reset();
  store_.Close();
}

// Once the store is open, later calls return at the top without looking at the path or the server
// again, so both must be set before the first ShowFor or Start.
bool PortStation::OpenStore() {
  if (store_.IsOpen()) return true;
  const std::string path = resultsPath_();
  if (path.empty()) {
    window_.ShowNotice(CoreText(std::string(kResultsNoFolderText)), true);
    return false;
  }
  const auto opened = store_.Open(path);
  if (!opened.ok()) {
    window_.ShowNotice(CoreText(opened.error().message), true);
    return false;
  }
  if (!server_.empty() && !sender_) {
    // The sender's thread hands its news to this object's thread; what is still queued when
    // this object goes is dropped with it.
    auto listener = [this](const ServerState&, std::vector<CoreMessage> log) {
      if (log.empty()) return;
      QMetaObject::invokeMethod(
          this, [this, log = std::move(log)] { OnServerNews(log); }, Qt::QueuedConnection);
    };
    sender_ = std::make_unique<SenderThread>(std::make_unique<ResultsSender>(path, server_),
                                             std::move(listener));
  }
  return true;
}

void PortStation::OnServerNews(const std::vector<CoreMessage>& log) {
  for (const CoreMessage& line : log) {
    const LogText text = QStringLiteral(">") + LogText::FromCore(line);
    const bool bad = IsServerTrouble(line);
    emit logLine(bad ? LogSeverity::Error : LogSeverity::Normal, text.shown, text.source);
  }
}

void PortStation::ShowFor(TerminalKind kind) {
  if (Running()) return;
  window_.SetTarget(kind);
  OfferNextAddress();
}

void PortStation::OfferNextAddress() {
  if (!OpenStore()) return;
  const auto next = ContinuingNodeAddress(store_, window_.Kind());
  if (!next.ok()) {
    window_.ShowNotice(CoreText(next.error().message), true);
    return;
  }
  window_.SetFirstAddress(QString::fromStdString(FormatAddress8(next.value())));
}

bool PortStation::Running() const {
  for (const PortLine* line : lines_) {
    if (line->Running()) return true;
  }
  return false;
}

// The checks down to the list row come before the old lines are deleted, so a start refused there
// leaves the last run's lines and totals in place.
bool PortStation::Start(const std::vector<int>& ports, const StationRequest& request) {
  if (Running() || ports.empty()) return false;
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

  // One numbering for all ports, going on after the list rows the results have used.
  std::size_t firstRow = 0;
  if (plan.units) {
    const auto last = store_.LastListRow(plan.unitListHash);
    if (!last.ok()) {
      window_.ShowNotice(CoreText(last.error().message), true);
      return false;
    }
    // A negative row counts as 0; cast directly, -1 would turn into the largest size_t.
    firstRow = static_cast<std::size_t>(std::max<std::int64_t>(last.value(), 0));
  }
  for (PortLine* line : lines_) delete line;
  lines_.clear();
  addresses_.clear();
  numbering_.emplace(plan.firstNodeAddress, plan.countUp, firstRow,
                     plan.units ? std::optional<std::size_t>(plan.units->Count()) : std::nullopt);

  std::vector<QString> names;
  for (int com : ports) {
    auto* line = new PortLine(com, store_, this);
    if (sender_) {
      // The vector holds pointers, so the address source given to the line stays where it is when
      // the vector grows.
      addresses_.push_back(sender_->AddressesFor(StationName()));
      line->SetAddressSource(addresses_.back().get());
    }
    lines_.push_back(line);
    names.push_back(line->Name());
  }
  // The names go in the order of lines_, so that tile i below belongs to line i.
  window_.SetPorts(names);
  window_.SetRunning(true);
  window_.ShowNotice(QString(), false);
  ShowTotals();

  // Everything is connected before the first line starts, so what a line emits from within its
  // Start already reaches its tile and the totals.
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    PortLine* line = lines_[i];
    PortTile* tile = window_.Tile(static_cast<int>(i));
    connect(line, &PortLine::stepChanged, tile, &PortTile::ShowStep);
    connect(line, &PortLine::verdict, tile, &PortTile::ShowVerdict);
    connect(line, &PortLine::countersChanged, tile, &PortTile::ShowCounters);
    connect(line, &PortLine::countersChanged, this, &PortStation::ShowTotals);
    connect(line, &PortLine::verdict, this, [this](const UnitVerdict& verdict) {
      // The unit is in the local file now: on to the server, in the background.
      if (sender_) sender_->Wake();
      if (verdict.verdict == Verdict::Pass) emit unitPassed();
    });
    connect(line, &PortLine::stopped, tile, &PortTile::ShowStopped);
    // Queued, so that LineStopped runs from the event loop, after the stopping line has returned
    // from the code that emitted the signal.
    connect(line, &PortLine::stopped, this, &PortStation::LineStopped, Qt::QueuedConnection);
    connect(line, &PortLine::logLine, this, &PortStation::logLine);
    connect(line, &PortLine::traffic, this, &PortStation::traffic);
  }
  int started = 0;
  for (PortLine* line : lines_) {
    if (line->Start(speed_, parity_, plan, *numbering_)) ++started;
  }
  for (const CoreMessage& warning : request.warnings) {
    emit logLine(LogSeverity::Normal, WarningLogLine(warning).shown,
                 WarningLogLine(warning).source);
  }
  // The window was set running before any line had started, so that is taken back here.
  if (started == 0) {
    window_.SetRunning(false);
    window_.ShowNotice(tr("没有端口开始"), true);
    return false;
  }
  return true;
}

// Any LineStopped call queued by these stops finds the window no longer running and returns, so
// the address is offered once.
void PortStation::Stop() {
  for (PortLine* line : lines_) line->Stop();
  window_.SetRunning(false);
  OfferNextAddress();
}

void PortStation::LineStopped() {
  // With four ports, the first three to stop leave Running() true and return here; the fourth ends
  // the run.
  if (!window_.Running() || Running()) return;
  // The last port stopped by itself: the run is over.
  window_.SetRunning(false);
  OfferNextAddress();
}

// Stopped lines stay in lines_ until the next Start, so their counts remain in the sums. Two ports
// at 60 units an hour give 120.
PortTotals PortStation::Totals() const {
  PortTotals totals;
  for (const PortLine* line : lines_) {
    const StationCounters& counters = line->TheStation().Counters();
    totals.passed += counters.passed;
    totals.failed += counters.failed;
    // The ports work side by side: their rates add up.
    totals.unitsPerHour += counters.unitsPerHour;
  }
  return totals;
}

void PortStation::ShowTotals() {
  window_.ShowTotals(Totals());
}

}  // namespace tarnwick

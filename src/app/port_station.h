#pragma once
// The several-ports station ("多口产线"): one PortLine per chosen port, all recording into one
// results store and numbering their units from one UnitNumbering, shown in a MultiPortWindow
// (a tile per port, the totals above). Everything runs on the UI thread from the ports' own
// ticks and frames, so the window never waits on a port.
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "decode/effects.h"
#include "link/serial_port.h"
#include "monitor/traffic_describer.h"
#include "results/sqlite_results_store.h"
#include "results_server/sender_thread.h"
#include "settings/setting_table.h"
#include "station/unit_numbering.h"
#include "widgets/multi_port_window.h"

namespace tarnwick {

class PortLine;

class PortStation : public QObject {
  Q_OBJECT
 public:
  // Where the results database lives; DefaultResultsPath() unless a test says otherwise.
  using ResultsPath = std::function<std::string()>;

  explicit PortStation(MultiPortWindow& window, QObject* parent = nullptr);
  ~PortStation() override;

  void SetResultsPath(ResultsPath path) { resultsPath_ = std::move(path); }
  void SetReplyTimeout(std::chrono::milliseconds limit) { replyTimeout_ = limit; }
  // The shared results server ([Results] server); empty: the local file only. Taken when the
  // results are next opened.
  void SetResultsServer(std::string connection) { server_ = std::move(connection); }
  // The line settings every port opens with.
  void SetLineSettings(int speed, Parity parity) {
    speed_ = speed;
    parity_ = parity;
  }

  // Shows the window for `kind` with the first address where the results say the line got to.
  void ShowFor(TerminalKind kind);
  // Starts a line on each port; a port that does not open or start stops alone. False, with
  // the reason in the window, when none started.
  bool Start(const std::vector<int>& ports, const StationRequest& request);
  void Stop();
  [[nodiscard]] bool Running() const;

  [[nodiscard]] int LineCount() const { return static_cast<int>(lines_.size()); }
  [[nodiscard]] PortLine& Line(int index) const { return *lines_.at(index); }
  [[nodiscard]] ResultsStore& Store() { return store_; }
  [[nodiscard]] PortTotals Totals() const;

 signals:
  // A line of one port for the log page and the journal.
  void logLine(tarnwick::LogSeverity severity, const QString& text, const QString& source);
  // One port's message in or out, for the traffic monitor.
  void traffic(const QString& port, tarnwick::TrafficDirection direction,
               std::span<const std::uint8_t> bytes);
  // A unit passed on some port.
  void unitPassed();

 private:
  bool OpenStore();
  // On the UI thread: the sender's log lines.
  void OnServerNews(const std::vector<CoreMessage>& log);
  void OfferNextAddress();
  void ShowTotals();
  // A port stopped; the run ends with the last one.
  void LineStopped();

  MultiPortWindow& window_;
  SqliteResultsStore store_;
  std::string server_;
  // Sends the file's units on to the shared server; each port reserves its addresses there.
  std::unique_ptr<SenderThread> sender_;
  std::vector<std::unique_ptr<AddressSource>> addresses_;
  std::optional<UnitNumbering> numbering_;
  std::vector<PortLine*> lines_;
  ResultsPath resultsPath_;
  std::chrono::milliseconds replyTimeout_{SpecOf(Setting::LinkReplyTimeout).fallback};
  int speed_ = 9600;
  Parity parity_ = Parity::None;
};

}  // namespace tarnwick

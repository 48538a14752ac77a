#pragma once
// The production station inside the window: owns the Station and the results database, feeds
// the station the session's frames and ticks, and shows what it does in the StationPanel.
//
// While the station runs, the answers to its own commands (its frame type's version, write and
// read replies) are its alone; every other frame, reports and alarms among them, still goes to
// the pages. The pages' command buttons are disabled meanwhile, so that no command of theirs
// crosses the station's.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>  // QT_TRANSLATE_NOOP
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "decode/effects.h"
#include "link/frame.h"
#include "results/sqlite_results_store.h"
#ifdef TARNWICK_HAVE_RESULTS_SERVER
#include "results_server/sender_thread.h"
#endif
#include "settings/setting_table.h"
#include "station/station.h"
#include "station/station_observer.h"
#include "widgets/log_text.h"
#include "widgets/station_request.h"

class QPushButton;
class QWidget;

namespace tarnwick {

class Session;
class StationPanel;

inline constexpr char kStationPortClosedText[] =
    QT_TRANSLATE_NOOP("tarnwick::StationRunner", "串口未打开，请先在“串口”设置中打开设备串口");
inline constexpr char kStationStartedLog[] =
    QT_TRANSLATE_NOOP("tarnwick::StationRunner", ">产线模式已开始:%1,配置 %2");
inline constexpr char kStationStoppedLog[] =
    QT_TRANSLATE_NOOP("tarnwick::StationRunner", ">产线模式已停止");
inline constexpr char kStationUnitLog[] =
    QT_TRANSLATE_NOOP("tarnwick::StationRunner", ">产线模式:节点地址 %1 %2");
inline constexpr char kResultsExportedText[] =
    QT_TRANSLATE_NOOP("tarnwick::StationRunner", "产线结果已导出:%1 台");

class StationRunner : public QObject, private StationObserver {
  Q_OBJECT
 public:
  // Where the results database lives; DefaultResultsPath() unless a test says otherwise.
  using ResultsPath = std::function<std::string()>;
  // The file the export writes, or an empty string when the user cancels.
  using ExportPathChooser = std::function<QString(QWidget* parent)>;

  // `panel` is the window the station shows itself in; `session` must outlive this.
  StationRunner(Session& session, StationPanel& panel, QObject* parent = nullptr);
  ~StationRunner() override;

  // The buttons to disable while the station runs (the pages' commands).
  void SetLockedButtons(std::vector<QPushButton*> buttons) { lockable_ = std::move(buttons); }
  void SetResultsPath(ResultsPath path) { resultsPath_ = std::move(path); }
  void SetExportPathChooser(ExportPathChooser chooser) { chooseExport_ = std::move(chooser); }
  void SetReplyTimeout(std::chrono::milliseconds limit) { replyTimeout_ = limit; }
  // The shared results server's connection string ([Results] server); empty: the local file
  // only. Taken when the results are next opened.
  void SetResultsServer(std::string connection) { server_ = std::move(connection); }

  // Shows the station for `kind`, with the first address where the results say the line got
  // to. Nothing changes while the station runs.
  void ShowFor(TerminalKind kind);
  // Opens the results database if needed, then starts; a refusal is shown in the panel.
  bool Start(const StationRequest& request);
  void Stop();
  [[nodiscard]] bool Running() const { return station_.Running(); }
  [[nodiscard]] const Station& TheStation() const { return station_; }
  [[nodiscard]] ResultsStore& Store() { return store_; }

  void Tick(std::chrono::milliseconds now);
  // True when the frame answered one of the station's own commands and is not for the pages.
  bool OnFrame(std::span<const std::uint8_t> frame, FrameHeader header);
  void OnPortLost();

  // The results of [fromMs, toMs) into the workbook at `path`; the outcome is shown in the
  // panel. Returns whether it was written.
  bool ExportTo(const QString& path, std::int64_t fromMs, std::int64_t toMs);

 signals:
  // `text` as the window shows it, `source` its Chinese (what the journal keeps).
  void logLine(tarnwick::LogSeverity severity, const QString& text, const QString& source);
  // The station began running; the ticks must run from now on.
  void started();
  // A unit passed.
  void unitPassed();

 private:
  // Emits logLine with the line as shown and its Chinese source.
  void Log(LogSeverity severity, const LogText& text);
  // StationObserver
  void OnStep(StationStep step) override;
  void OnVerdict(const UnitVerdict& verdict) override;
  void OnCounters(const StationCounters& counters) override;
  void OnHalted(const CoreMessage& reason) override;

  bool OpenStore();
  // Starts sending the local file's units on to the shared server, when there is one.
  void StartSender(const std::string& path);
#ifdef TARNWICK_HAVE_RESULTS_SERVER
  // On the UI thread: the sender's state and log lines.
  void OnServerNews(const ServerState& state, const std::vector<CoreMessage>& log);
#endif
  // Offers the address after the highest a passed unit of the panel's kind has.
  void OfferNextAddress();
  void Export(bool all);
  void Lock(bool locked);
  void Finished();

  Session& session_;
  StationPanel& panel_;
  SqliteResultsStore store_;
  Station station_;
  std::string server_;
#ifdef TARNWICK_HAVE_RESULTS_SERVER
  std::unique_ptr<SenderThread> sender_;
#endif
  ResultsPath resultsPath_;
  ExportPathChooser chooseExport_;
  std::chrono::milliseconds replyTimeout_{SpecOf(Setting::LinkReplyTimeout).fallback};
  std::uint8_t frameType_ = 0;
  bool closing_ = false;
  std::vector<QPushButton*> lockable_;
  std::vector<QPointer<QPushButton>> locked_;
};

}  // namespace tarnwick

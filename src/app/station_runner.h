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
#include "results_exporter.h"
#include "results_server/sender_thread.h"
#include "settings/setting_table.h"
#include "station/station.h"
#include "station/station_observer.h"
#include "widgets/log_text.h"
#include "widgets/station_request.h"

class QPushButton;
class QTimer;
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
// The status bar's line once the shared server has been away for a while (%1 minutes; %2 units
// wait in the local file).
inline constexpr char kServerOutageText[] = QT_TRANSLATE_NOOP(
    "tarnwick::StationRunner", "结果服务器已 %1 分钟不可用，%2 条结果暂存本机，恢复后自动上传");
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
  // A short drop is the panel's news only; one this long is the status bar's too.
  static constexpr std::chrono::minutes kLastingOutage{2};
  // The shared results server's connection string ([Results] server); empty: the local file
  // only. Taken when the results are next opened.
  void SetResultsServer(std::string connection);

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

  // Starts writing the results of [fromMs, toMs) into the workbook at `path` on a worker: this
  // station's, or with `allStations` every station's from the shared server. The outcome is
  // shown in the panel when it is done. False when it could not start.
  bool ExportTo(const QString& path, std::int64_t fromMs, std::int64_t toMs,
                bool allStations = false);
  [[nodiscard]] ResultsExporter& Exporter() { return *exporter_; }

 signals:
  // `text` as the window shows it, `source` its Chinese (what the journal keeps).
  void logLine(tarnwick::LogSeverity severity, const QString& text, const QString& source);
  // The station began running; the ticks must run from now on.
  void started();
  // A unit passed.
  void unitPassed();
  // The shared server has been away for kLastingOutage: the status bar says so.
  void serverOutage(const QString& text);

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
  // On the UI thread: the sender's state and log lines.
  void OnServerNews(const ServerState& state, const std::vector<CoreMessage>& log);
  // Offers the address after the highest a passed unit of the panel's kind has.
  void OfferNextAddress();
  void Export(bool allTime, bool allStations);
  void Exported(bool ok, qulonglong units, const QString& text, const QString& detail);
  void Lock(bool locked);
  void Finished();

  Session& session_;
  StationPanel& panel_;
  SqliteResultsStore store_;
  Station station_;
  std::string server_;
  std::unique_ptr<SenderThread> sender_;
  // The station's addresses from the server; goes before the sender.
  std::unique_ptr<AddressSource> addresses_;
  ResultsPath resultsPath_;
  ExportPathChooser chooseExport_;
  ResultsExporter* exporter_;
  QTimer* outage_;
  ServerState serverState_;
  bool outageTold_ = false;  // once an outage
  std::chrono::milliseconds replyTimeout_{SpecOf(Setting::LinkReplyTimeout).fallback};
  std::uint8_t frameType_ = 0;
  bool closing_ = false;
  std::vector<QPushButton*> lockable_;
  std::vector<QPointer<QPushButton>> locked_;
};

}  // namespace tarnwick

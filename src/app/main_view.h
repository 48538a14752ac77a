#pragma once
// The main view: hosts the log page and a sensor page per kind (one shown at a time), carries
// out the toolbar commands, steps the timed page change on the session's tick and applies what
// the decoder makes of every received frame.
#include <QPointer>
#include <QWidget>
#include <array>
#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "connect_timer.h"
#include "decode/effects.h"
#include "kind/kind_search.h"
#include "kind/kind_table.h"
#include "link/command_sink.h"
#include "link/frame.h"
#include "monitor/traffic_describer.h"
#include "pages/app_settings.h"
#include "pending_request.h"
#include "widgets/log_text.h"

class QMessageBox;
class QStackedLayout;

class QAction;

namespace tarnwick {

class HelpPage;
class LogPage;
class MultiPortEntry;
class PortSettingsDialog;
class SensorPage;
class SerialUpgradeDialog;
class Session;
class StationPanel;
class StationRunner;
class TickPacer;

class MainView : public QWidget {
  Q_OBJECT
 public:
  // The log page and one page per kind.
  static constexpr int kPageCount = static_cast<int>(tarnwick::kPageCount);

  explicit MainView(Session& session, QWidget* parent = nullptr);
  ~MainView() override;

  // The toolbar's commands (the frame handles "退出" itself).
  void OnSerialSetup();
  void OnLogPage();
  void OnSensorPage(Page page);
  void OnHelp();
  void OnClearRecords();
  // "产线模式" of a sensor page: the production station's window, set up for that page.
  void OnStationMode(SensorPage* page);

  // One 10 ms tick of the session: the timed page change, then the framing step. Tests call it
  // directly after stopping the pacer.
  void Tick();

  // A line that reads the same in every language (terminal data, what the user typed).
  void Log(LogSeverity severity, const QString& text);
  // A translated line: the page shows `text.shown`, the journal keeps `text.source`.
  void Log(LogSeverity severity, const LogText& text);

  // How long a page's command may wait for its answer before "无应答": the settings'
  // [Link] reply_timeout_ms, 3 s by default.
  void SetReplyTimeout(std::chrono::milliseconds limit) { request_.SetLimit(limit); }
  // The reply limits and the upgrades' result check from the settings file, for what exists
  // now and for the upgrade dialogs made later.
  void ApplySettings(const AppSettings& settings);
  const PendingRequest& Request() const { return request_; }

  int ShownPage() const { return shownPage_; }
  int RequestedPage() const { return handshake_.Requested(); }
  // Whether the timed page change of the connect handshake is still pending.
  bool ConnectPending() const { return handshake_.Armed(); }
  // Whether the view is still finding out which kind of terminal is on the port, and the offer
  // to switch to the kind it found (null when none is open).
  bool SearchingKind() const { return kindSearch_.has_value(); }
  QMessageBox* KindOffer() const;

  Session& TheSession() const { return session_; }
  LogPage* LogView() const { return log_; }
  // The page of a kind; nullptr for the log page.
  SensorPage* SensorPageAt(Page page) const;
  // The page that is a `P` (e.g. TypedPage<LevelPage>()), for what only that page has.
  template <class P>
  P* TypedPage() const {
    for (SensorPage* page : pages_) {
      if (auto* typed = qobject_cast<P*>(page)) return typed;
    }
    return nullptr;
  }
  // Puts `action` into every sensor page's context menu, beside "产线模式".
  void AddToPageMenus(QAction* action);
  // The popup windows; nullptr until first used.
  PortSettingsDialog* PortSettings() const { return setup_; }
  const AppSettings& Settings() const { return settings_; }
  // A line from a window of its own (the gang upgrade) for the log page and the journal.
  void AddLogLine(LogSeverity severity, const QString& text, const QString& source) {
    LogLine(severity, text, source);
  }
  HelpPage* Help() const { return help_; }
  SerialUpgradeDialog* UpgradeDialog() const { return fota_; }
  TickPacer& Pacer() const;
  // The production station and its window; nullptr until "产线模式" is first chosen.
  StationRunner* Runner() const { return station_; }
  StationPanel* StationWindow() const { return stationPanel_; }
  // "多口产线": the several-ports station of every sensor page's context menu.
  MultiPortEntry* MultiPort() const { return multiPort_; }

 signals:
  void shownPageChanged(int page);
  void statusText(const QString& text);
  // Every error line of the log, for a strip the user sees whatever page is on show.
  void errorLine(const QString& text);
  // The user started something new (a toolbar command, a page's command): old errors are done.
  void actionStarted();
  // A newer state than the last error (the lost port is back, a command or a unit passed): the
  // red line would tell of something that no longer holds.
  void errorsOutdated();
  // A report row as it is put into a page's record list (the journal keeps every one, also
  // those a page clears later).
  void recordRow(tarnwick::Page page, const std::vector<std::string>& cells);
  // A message of one of the several-ports station's ports, for the traffic monitor.
  void portTraffic(const QString& port, tarnwick::TrafficDirection direction,
                   std::span<const std::uint8_t> bytes);

 private:
  // The other windows' logLine: the line as shown and its Chinese source.
  void LogLine(LogSeverity severity, const QString& text, const QString& source);
  // Shows one page, hides the others and records it as the shown page.
  void SwitchPage(int page);
  void StepPageChange();
  void OnFrame(std::span<const std::uint8_t> frame, FrameHeader header);
  void OnSerialUpgradeReply(std::span<const std::uint8_t> message, std::uint8_t code);
  void OnNbUpgradeReply(std::span<const std::uint8_t> message, std::uint8_t code);
  void Apply(const Effect& effect);
  void ShowSerialUpgrade();
  // The upgrade dialogs' reply watchdogs; `now` on a monotonic clock.
  void TickUpgrades(std::chrono::milliseconds now);
  bool UpgradeAwaitingReply() const;
  void OnPortVanished();
  void OnPortReconnected();
  bool StationRunning() const;
  void AddPage(QWidget* page);
  void AddSensorPage(SensorPage* page);
  // The awaited answer of a page's command (main_view_requests.cpp).
  void OnCommandSent(const PageCommand* command, SendResult result);
  void StepRequest();
  void AbandonRequest();
  // The user closed the port in the settings: a waiting command is over, and not by a fault.
  void OnPortClosed();
  // Which kind is on the port when a page's probe finds no terminal of its own kind
  // (main_view_kind.cpp).
  void StartKindSearch(TerminalKind probed);
  void StepKindSearch();
  // Says what the search found, once it has ended.
  void EndKindSearch();
  void OfferKind(TerminalKind kind, const CoreMessage& found);

  Session& session_;
  PortSettingsDialog* setup_ = nullptr;
  // An upgrade was under way when the port went: it is not resumed when the port comes back.
  bool upgradeLost_ = false;
  LogPage* log_;
  // One page per kind, in the kind table's order.
  std::array<SensorPage*, kKindTable.size()> pages_{};
  HelpPage* help_ = nullptr;
  SerialUpgradeDialog* fota_ = nullptr;
  StationPanel* stationPanel_ = nullptr;
  StationRunner* station_ = nullptr;
  MultiPortEntry* multiPort_;
  QStackedLayout* stack_;
  ConnectTimer handshake_;
  AppSettings settings_;
  int shownPage_ = -1;
  PendingRequest request_;
  std::optional<KindSearch> kindSearch_;
  QPointer<QMessageBox> kindOffer_;
};

}  // namespace tarnwick

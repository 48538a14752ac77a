/*
 * Builds the stack of the log page and the sensor pages, and turns toolbar commands, session ticks
 * and port events into page changes, log lines and popup windows. Choosing a sensor page sends a
 * probe where its kind has one and arms a timed page change, which a later tick carries out unless
 * a frame from the port ends it first. Popups are made on first use, so settings are kept here and
 * handed to those made later. Work that waits on time runs in the session's tick step, and
 * whatever starts such a wait has to nudge the session.
 */
#include "main_view.h"

#include <QPushButton>
#include <QStackedLayout>
#include <chrono>
#include <vector>

#include "dialogs/serial_upgrade_dialog.h"
#include "help_page.h"
#include "kind/kind_table.h"
#include "log_page.h"
#include "multi_port_entry.h"
#include "pages/page_factory.h"
#include "pages/sensor_page.h"
#include "port_settings_dialog.h"
#include "protocol/control_ids.h"
#include "protocol/frame_types.h"
#include "session.h"
#include "station_runner.h"
#include "tick_pacer.h"
#include "widgets/record_list.h"
#include "widgets/station_panel.h"
#include "window_placement.h"

namespace tarnwick {
namespace {

// QT_TRANSLATE_NOOP only marks the text for translation and leaves the Chinese in place, so these
// lines can be constants. Its context has to stay the full class name, which is what
// staticMetaObject carries when the line is logged.
constexpr const char* kGreeting[] = {
    QT_TRANSLATE_NOOP("tarnwick::MainView", ">传感器终端配置工具,启动完成...."),
    QT_TRANSLATE_NOOP("tarnwick::MainView", ">请按以下步骤进行操作:"),
    QT_TRANSLATE_NOOP("tarnwick::MainView", ">1、在串口配置页,打开设备串口"),
    QT_TRANSLATE_NOOP("tarnwick::MainView", ">2、选择相应的传感器"),
    QT_TRANSLATE_NOOP("tarnwick::MainView", ">3、对传感器进行参数配置及测试")};
// No port is open, so no terminal can answer: the line says how to open one.
constexpr char kPortNotOpen[] = QT_TRANSLATE_NOOP(
    "tarnwick::MainView", ">串口未打开,请先在“串口”设置中打开设备串口,再选择传感器!");
constexpr char kInitialising[] =
    QT_TRANSLATE_NOOP("tarnwick::MainView", ">正在进行设备初始化.....");
constexpr char kConnecting[] = QT_TRANSLATE_NOOP("tarnwick::MainView", ">尝试连接到设备.....");

// The frame type a sensor-page command probes with; 0 for the pages shown without a probe.
std::uint8_t ProbeType(Page page) {
  const KindInfo* kind = FindKindByPage(page);
  // The log page has no kind, so it gives 0 as well. OnSensorPage takes 0 as "no probe", so a kind
  // that probes must have a non-zero frame type.
  return kind && kind->probes ? kind->frameType : 0;
}

void ShowPopup(QWidget* window, bool first) {
  // Sized and centred on the first showing only, so that a window the user has moved reopens where
  // it was left.
  if (first) {
    window->adjustSize();
    CentreOnScreen(window);
  }
  window->showNormal();
  window->raise();
  window->activateWindow();
}

}  // namespace

// The order matters: the log page is made before the greeting is written to it, and it goes into
// the stack first to get index 0. The frame and port signals are connected last, when every page
// they may reach exists.
MainView::MainView(Session& session, QWidget* parent)
    : QWidget(parent),
      session_(session),
      multiPort_(new MultiPortEntry(session, this)),
      stack_(new QStackedLayout(this)) {
  connect(multiPort_, &MultiPortEntry::logLine, this, &MainView::LogLine);
  connect(multiPort_, &MultiPortEntry::traffic, this, &MainView::portTraffic);
  connect(multiPort_, &MultiPortEntry::unitPassed, this, &MainView::errorsOutdated);
  stack_->setContentsMargins(0, 0, 0, 0);
  // The first function does the work of a tick; the second tells whether anything still waits on
  // time, as the ticks may rest when nothing does. A new timed step needs its place in both, or it
  // could stall.
  session_.SetTickStep(
      [this] {
        StepPageChange();
        StepRequest();
        StepKindSearch();
        TickUpgrades(session_.Now());
        if (station_) station_->Tick(session_.Now());
      },
      [this] {
        return handshake_.Armed() || request_.Pending() || UpgradeAwaitingReply() ||
               StationRunning() || kindSearch_.has_value();
      });
  handshake_.Disarm();

  log_ = new LogPage(this);
  AddPage(log_);
  for (const char* line : kGreeting) Log(LogSeverity::Normal, LogText::Of(staticMetaObject, line));

  for (const KindInfo& kind : kKindTable) {
    SensorPage* page = NewSensorPage(kind.kind, session_, this);
    // Indexed by the kind's value, while the stack index follows the table's order, one further on
    // because of the log page.
    pages_[static_cast<std::size_t>(kind.kind)] = page;
    AddSensorPage(page);
  }
  handshake_.SetRequested(0);
  SwitchPage(0);

  connect(&session_, &Session::frameReceived, this, &MainView::OnFrame);
  connect(&session_, &Session::serialUpgradeReply, this, &MainView::OnSerialUpgradeReply);
  connect(&session_, &Session::nbUpgradeReply, this, &MainView::OnNbUpgradeReply);
  connect(&session_, &Session::portVanished, this, &MainView::OnPortVanished);
  connect(&session_, &Session::portReconnected, this, &MainView::OnPortReconnected);
  connect(&session_, &Session::logLine, this, &MainView::LogLine);
}

MainView::~MainView() {
  // The session outlives the view: it must not call a step of a view that is gone.
  session_.SetTickStep({}, {});
}

void MainView::AddPage(QWidget* page) {
  page->setGeometry(0, 0, 600, 400);
  stack_->addWidget(page);
}

// Pages go into the stack in page-number order, so the stack index is the page number.
void MainView::AddSensorPage(SensorPage* page) {
  AddPage(page);
  connect(page, &SensorPage::logLine, this, &MainView::LogLine);
  connect(page, &SensorPage::commandSent, this, &MainView::OnCommandSent);
  connect(page, &SensorPage::clearRecordsRequested, this, &MainView::OnClearRecords);
  // A page's own upgrade sends its first packet while the ticks may be resting.
  connect(page, &SensorPage::upgradeReplyAwaited, &session_, &Session::Nudge);
  page->EnableExport();
  connect(page->Profiles(), &ProfileActions::stationRequested, this,
          [this, page] { OnStationMode(page); });
  multiPort_->AddTo(page);
}

void MainView::AddToPageMenus(QAction* action) {
  // The pages share one QAction, so a change to its text or state shows in each page's menu.
  // QWidget::addAction takes no ownership: the caller keeps the action alive.
  for (SensorPage* page : pages_) page->addAction(action);
}

TickPacer& MainView::Pacer() const {
  return session_.Pacer();
}

SensorPage* MainView::SensorPageAt(Page page) const {
  const KindInfo* kind = FindKindByPage(page);
  return kind ? pages_[static_cast<std::size_t>(kind->kind)] : nullptr;
}

void MainView::OnSerialSetup() {
  emit actionStarted();
  const bool first = setup_ == nullptr;
  if (first) {
    setup_ = new PortSettingsDialog(session_, this);
    connect(setup_, &PortSettingsDialog::logLine, this, &MainView::LogLine);
    // A close by the user comes this way and a lost port through portVanished, so a waiting
    // command ends with a normal line here and with an error there.
    connect(setup_, &PortSettingsDialog::portClosed, this, &MainView::OnPortClosed);
  }
  ShowPopup(setup_, first);
}

void MainView::OnLogPage() {
  emit actionStarted();
  if (shownPage_ == 0) return;
  handshake_.SetRequested(0);
  SwitchPage(0);
}

void MainView::OnSensorPage(Page page) {
  const int n = static_cast<int>(page);
  // Choosing the page already on show sends no new probe, and it leaves the last error standing,
  // since actionStarted has not gone out yet.
  if (shownPage_ == n) return;
  emit actionStarted();
  if (!session_.IsOpen()) {
    Log(LogSeverity::Error, LogText::Of(staticMetaObject, kPortNotOpen));
    return;
  }
  // A search begun for another page would send its asks across this page's probe.
  kindSearch_.reset();
  // A non-zero type proves that the page has a kind, so the pointers used below are not null.
  if (const std::uint8_t type = ProbeType(page)) {
    Log(LogSeverity::Normal, LogText::Of(staticMetaObject, kInitialising));
    Log(LogSeverity::Normal, LogText::Of(staticMetaObject, kConnecting));
    SensorPageAt(page)->ClearRecords();
    // A failed write is not reported: with no answer the page still opens after 20 ticks.
    if (session_.Send(type, frame_code::kReadVersion) == SendResult::Ok) {
      StartKindSearch(FindKindByPage(page)->kind);
    }
  }
  // Pages without a probe open through the same timer. With n = 3 and no frame coming in,
  // StepPageChange gets 3 back once the 20 ticks are over, about 200 ms, and shows that page.
  handshake_.Arm(n, session_.Now());
  session_.Nudge();
}

void MainView::OnHelp() {
  emit actionStarted();
  const bool first = help_ == nullptr;
  if (first) help_ = new HelpPage(this);
  ShowPopup(help_, first);
}

// Only a page with a record list clears it; the log and vibration pages have none.
void MainView::OnClearRecords() {
  emit actionStarted();
  const KindInfo* kind = FindKindByPage(static_cast<Page>(shownPage_));
  if (!kind || kind->listColumns.empty()) return;
  SensorPageAt(PageOf(kind->kind))->ClearRecords();
}

void MainView::OnStationMode(SensorPage* page) {
  emit actionStarted();
  const bool first = stationPanel_ == nullptr;
  if (first) {
    stationPanel_ = new StationPanel(this);
    station_ = new StationRunner(session_, *stationPanel_, this);
    // ApplySettings passes over a station that does not exist yet, so a new one takes the current
    // limit and server here.
    station_->SetReplyTimeout(request_.Limit());
    station_->SetResultsServer(settings_.resultsServer);
    connect(station_, &StationRunner::logLine, this, &MainView::LogLine);
    connect(station_, &StationRunner::started, &session_, &Session::Nudge);
    connect(station_, &StationRunner::unitPassed, this, &MainView::errorsOutdated);
    connect(station_, &StationRunner::serverOutage, this, &MainView::errorLine);
    // The pages' commands would cross the station's.
    std::vector<QPushButton*> buttons;
    // The buttons of all pages are collected, not just those of the page that asked. The loop's
    // `page` hides the parameter, which is needed again below.
    for (const SensorPage* page : pages_) {
      const std::vector<QPushButton*> locked = page->StationLockedButtons();
      buttons.insert(buttons.end(), locked.begin(), locked.end());
    }
    station_->SetLockedButtons(std::move(buttons));
  }
  // The first address comes from the results the station records into, never from the page.
  station_->ShowFor(page->Profiles()->Kind());
  ShowPopup(stationPanel_, first);
}

bool MainView::StationRunning() const {
  return station_ && station_->Running();
}

void MainView::Tick() {
  session_.Tick();
}

void MainView::StepPageChange() {
  // A negative number means that no page change is due on this tick.
  if (const int page = handshake_.Step(session_.Now()); page >= 0) SwitchPage(page);
}

void MainView::Log(LogSeverity severity, const QString& text) {
  Log(severity, LogText::Same(text));
}

void MainView::LogLine(LogSeverity severity, const QString& text, const QString& source) {
  Log(severity, LogText{text, source});
}

void MainView::Log(LogSeverity severity, const LogText& text) {
  log_->Append(severity, text);
  if (severity == LogSeverity::Error) emit errorLine(text.shown);
}

void MainView::SwitchPage(int page) {
  if (page < 0 || page >= kPageCount) return;
  stack_->setCurrentIndex(page);
  // shownPage_ starts at -1, so the constructor's first call passes this check and emits before an
  // outside listener can connect. Such a listener has to read ShownPage() for the first page.
  if (shownPage_ == page) return;
  shownPage_ = page;
  emit shownPageChanged(page);
}

void MainView::ApplySettings(const AppSettings& settings) {
  settings_ = settings;
  // Comes first because it stores the limit in request_, from where the station and the
  // several-ports entry are given it below.
  SetReplyTimeout(settings.linkReplyTimeout);
  session_.Framing().SetNbReplyQuiet(settings.nbReplyQuiet);
  if (station_) station_->SetReplyTimeout(request_.Limit());
  multiPort_->SetReplyTimeout(request_.Limit());
  multiPort_->SetResultsServer(settings.resultsServer);
  if (station_) station_->SetResultsServer(settings.resultsServer);
  for (SensorPage* page : pages_) {
    page->ApplySettings(settings);
    // Null for a page that has no record list.
    if (RecordList* records = page->Records()) {
      records->Model().SetRowLimit(static_cast<std::size_t>(settings.recordListMaxRows));
    }
  }
  if (fota_) ApplyUpgradeSettings(*fota_, settings);
}

void MainView::ShowSerialUpgrade() {
  const bool first = fota_ == nullptr;
  if (first) {
    fota_ = new SerialUpgradeDialog(session_, this);
    connect(fota_, &FirmwareDialog::logLine, this, &MainView::LogLine);
    // The first packet of a transfer goes out while the ticks may be resting.
    connect(fota_, &FirmwareDialog::replyAwaited, &session_, &Session::Nudge);
    // Catches up on the settings applied before this dialog existed; later changes reach it
    // through ApplySettings.
    ApplyUpgradeSettings(*fota_, settings_);
  }
  // This answer means the terminal is ready for a transfer from the first block.
  fota_->OnUpgradeModeEntered();
  ShowPopup(fota_, first);
}

void MainView::TickUpgrades(std::chrono::milliseconds now) {
  if (fota_) fota_->Tick(now);
  for (const SensorPage* page : pages_) {
    if (FirmwareDialog* own = page->OwnUpgrade()) own->Tick(now);
  }
}

// Besides keeping the ticks going, this ends a kind search and tells OnPortVanished whether a
// transfer was cut off.
bool MainView::UpgradeAwaitingReply() const {
  if (fota_ && fota_->AwaitingReply()) return true;
  for (const SensorPage* page : pages_) {
    const FirmwareDialog* own = page->OwnUpgrade();
    if (own && own->AwaitingReply()) return true;
  }
  return false;
}

// The session has closed the port and logs the loss itself.
void MainView::OnPortVanished() {
  kindSearch_.reset();
  // Asked before the dialogs hear of the loss below, since a dialog that has given up its transfer
  // may no longer be waiting.
  upgradeLost_ = UpgradeAwaitingReply();
  AbandonRequest();
  if (station_) station_->OnPortLost();
  if (setup_) setup_->SyncWithPort();
  if (fota_) fota_->OnPortLost();
  for (const SensorPage* page : pages_) {
    if (FirmwareDialog* own = page->OwnUpgrade()) own->OnPortLost();
  }
}

void MainView::OnPortReconnected() {
  // Has to go out before the error logged below: the other way round it would wipe that new line
  // from the error strip.
  emit errorsOutdated();
  if (setup_) setup_->SyncWithPort();
  if (!upgradeLost_) return;
  // Cleared so that the interruption is told once: a second loss with no upgrade under way
  // reconnects without this line.
  upgradeLost_ = false;
  Log(LogSeverity::Error,
      LogText::Of(staticMetaObject, QT_TR_NOOP(">升级已中断，不会自动继续，请重新开始升级")));
}

}  // namespace tarnwick

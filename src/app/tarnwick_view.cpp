/*
 * Hosts the page stack, turns toolbar commands into page changes and popups, and drives the port
 * from a periodic tick. A sensor command does not switch the page itself: it arms handshake_, and
 * a later Tick switches when Step returns a page, unless a received frame disarms it first. The
 * same Tick hands receivers_ to the port's framing, which is how replies reach OnFrame and the
 * upgrade windows. Stack index, page number and the index into pages_ are one numbering, and
 * shownPage_ changes only in SwitchPage.
 */
#include "app/tarnwick_view.h"

#include <QStackedLayout>

#include "app/command_ids.h"
#include "app/dialg_log.h"
#include "app/dialog_help.h"
#include "app/port_scan.h"
#include "app/port_watch.h"
#include "app/the_port.h"
#include "app/tick_pacer.h"
#include "app/window_placement.h"
#include "export/widgets/record_exporter.h"
#include "link/frame.h"
#include "link/frame_types.h"
#include "pages/widgets/dialg_humidity.h"
#include "pages/widgets/dialog_angle.h"
#include "pages/widgets/dialog_shake.h"
#include "pages/widgets/dialog_smoke.h"
#include "pages/widgets/dialog_us_setup.h"
#include "pages/widgets/dialog_water.h"
#include "upgrade/widgets/dialog_fota.h"

using tarnwick::Page;

namespace {

constexpr const char* kGreeting[] = {">传感器终端配置工具,启动完成....",
                                     ">请按以下步骤进行操作:", ">1、在串口配置页,打开设备串口",
                                     ">2、选择相应的传感器", ">3、对传感器进行参数配置及测试"};
constexpr char kNoResponse[] = ">串口无响应,请选择设备串口后重试!";
constexpr char kInitialising[] = ">正在进行设备初始化.....";
constexpr char kConnecting[] = ">尝试连接到设备.....";

// The frame type a sensor-page command probes with; 0 for the pages shown without a probe.
std::uint8_t ProbeType(Page page) {
  switch (page) {
    case Page::Humidity:
      return tarnwick::frame_type::kHumidity;
    case Page::Smoke:
      return tarnwick::frame_type::kSmoke;
    case Page::Angle:
      return tarnwick::frame_type::kAngle;
    default:
      // Level and Vibration end here; OnSensorPage reads the 0 as "send nothing".
      return 0;
  }
}

// Sized and centred on first use only, so a popup the user has moved reopens where it was left.
// The size has to be settled before centring, which reads it.
void ShowPopup(QWidget* window, bool first) {
  if (first) {
    window->adjustSize();
    tarnwick::CentreOnScreen(window);
  }
  window->showNormal();
  window->raise();
  window->activateWindow();
}

}  // namespace

CTarnwickView::CTarnwickView(QWidget* parent) : QWidget(parent), stack_(new QStackedLayout(this)) {
  stack_->setContentsMargins(0, 0, 0, 0);
  // A counter at 0 or above is running; when both are negative the pacer may stop its timer. No
  // ring step is passed, so a ring only restarts the ticks and frames are still handled in Tick.
  pacer_ = new tarnwick::TickPacer(
      kTickMs, [this] { Tick(); },
      [this] {
        return handshake_.Counter() >= 0 || tarnwick::ThePort().Framing().IdleCounter() >= 0;
      },
      tarnwick::ThePortDoorbell(), this);
  handshake_.Disarm();

  // The log page comes first: it must take stack index 0, and Log() writes to it from here on.
  log_ = new CDialg_Log(this);
  AddPage(log_);
  for (const char* line : kGreeting) Log(tarnwick::kBlack, QString::fromUtf8(line));

  pages_[1] = new CDialg_Humidity(this);
  tarnwick::RecordExporter::AttachTo(*static_cast<CDialg_Humidity*>(pages_[1]));
  pages_[2] = new CDialog_Smoke(this);
  pages_[3] = new CDialog_Angle(this);
  pages_[4] = new CDialog_Water(this);
  pages_[5] = new CDialog_Shake(this);
  // Starts at 1 because pages_[0] stays null: the log page is not a SensorPage.
  for (int i = 1; i < kPageCount; ++i) {
    tarnwick::SensorPage* page = pages_[static_cast<std::size_t>(i)];
    AddPage(page);
    connect(page, &tarnwick::SensorPage::logLine, this, &CTarnwickView::Log);
    connect(page, &tarnwick::SensorPage::statusText, this, &CTarnwickView::statusText);
    connect(page, &tarnwick::SensorPage::clearRecordsRequested, this,
            &CTarnwickView::OnClearRecords);
  }
  handshake_.SetRequested(0);
  // shownPage_ is still -1, so this counts as a change and emits shownPageChanged(0). Whoever
  // connects after construction misses that signal and has to read ShownPage().
  SwitchPage(0);

  receivers_.onFrame = [this](std::span<const std::uint8_t> frame, tarnwick::FrameHeader header) {
    OnFrame(frame, header);
  };
  // fota_ is null until the upgrade window is first opened. onSerialUpgrade uses it without a
  // test, so it may be called only once this has returned true.
  receivers_.serialUpgradeVisible = [this] { return fota_ && fota_->isVisible(); };
  receivers_.onSerialUpgrade = [this](std::span<const std::uint8_t> message, std::uint8_t code) {
    fota_->OnReply(message, code);
  };
  receivers_.nbUpgradeVisible = [this] { return pages_[4]->NbUpgradeVisible(); };
  receivers_.onNbUpgrade = [this](std::span<const std::uint8_t> message, std::uint8_t code) {
    pages_[4]->OnNbUpgradeReply(message, code);
  };

  watch_ = new tarnwick::PortWatch(tarnwick::ThePort(), this);
  connect(watch_, &tarnwick::PortWatch::vanished, this, &CTarnwickView::OnPortVanished);
}

CTarnwickView::~CTarnwickView() = default;

// Pages are appended, so the order of the calls fixes the index that SwitchPage selects.
void CTarnwickView::AddPage(QWidget* page) {
  page->setGeometry(0, 0, 600, 400);
  stack_->addWidget(page);
}

// Null for the log page and for numbers outside 1 to 5.
tarnwick::SensorPage* CTarnwickView::SensorPageAt(Page page) const {
  const int i = static_cast<int>(page);
  return i >= 1 && i < kPageCount ? pages_[static_cast<std::size_t>(i)] : nullptr;
}

void CTarnwickView::OnCommand(int id) {
  namespace cmd = tarnwick::command;
  switch (id) {
    case cmd::kSerialSetup:
      return OnSerialSetup();
    case cmd::kLogPage:
      return OnLogPage();
    case cmd::kHumidity:
      return OnSensorPage(Page::Humidity);
    case cmd::kSmoke:
      return OnSensorPage(Page::Smoke);
    case cmd::kAngle:
      return OnSensorPage(Page::Angle);
    case cmd::kLevel:
      return OnSensorPage(Page::Level);
    case cmd::kVibration:
      return OnSensorPage(Page::Vibration);
    case cmd::kHelp:
      return OnHelp();
    case cmd::kClearRecords:
      return OnClearRecords();
    default:
      return;
  }
}

void CTarnwickView::OnSerialSetup() {
  const bool first = setup_ == nullptr;
  if (first) {
    setup_ = new CDialog_Us_Setup(tarnwick::ThePort(), this);
    connect(setup_, &CDialog_Us_Setup::logLine, this, &CTarnwickView::Log);
  }
  ShowPopup(setup_, first);
}

// Needs neither an open port nor a probe, so it switches at once instead of arming the handshake.
void CTarnwickView::OnLogPage() {
  if (shownPage_ == 0) return;
  handshake_.SetRequested(0);
  SwitchPage(0);
}

void CTarnwickView::OnSensorPage(Page page) {
  const int n = static_cast<int>(page);
  if (shownPage_ == n) return;
  tarnwick::QZSerial& port = tarnwick::ThePort();
  // Tested before anything is changed: with the port closed, the shown page, its records and a
  // pending page change all stay as they are.
  if (!port.IsOpen()) {
    Log(tarnwick::kRed, QString::fromUtf8(kNoResponse));
    return;
  }
  if (const std::uint8_t type = ProbeType(page)) {
    Log(tarnwick::kBlack, QString::fromUtf8(kInitialising));
    Log(tarnwick::kBlack, QString::fromUtf8(kConnecting));
    pages_[static_cast<std::size_t>(n)]->ClearRecords();
    // A failed write is not reported: with no answer the page still opens after 20 ticks.
    (void)tarnwick::SendFrame(port, type, tarnwick::frame_code::kReadVersion);
  }
  // Armed for pages without a probe too, which therefore also open through Tick. A reply is
  // handled in a later Tick, so it cannot disarm the handshake before this line.
  handshake_.Arm(n);
  // The timer may have stopped while the line was quiet; without the nudge the count just armed
  // would not advance.
  pacer_->Nudge();
}

void CTarnwickView::OnHelp() {
  const bool first = help_ == nullptr;
  if (first) help_ = new CDialog_Help(this);
  ShowPopup(help_, first);
}

void CTarnwickView::OnClearRecords() {
  // With the log page (0) or page 5 on show nothing is cleared.
  for (int i = 1; i <= 4; ++i) {
    if (shownPage_ == i) {
      pages_[static_cast<std::size_t>(i)]->ClearRecords();
      return;
    }
  }
}

void CTarnwickView::Tick() {
  // Stepped before the framing, so when a page change falls due in the tick that completes a
  // frame, the frame is decoded against the new page and a switch it asks for has the last word.
  if (const int page = handshake_.Step(); page >= 0) SwitchPage(page);
  tarnwick::ThePort().Framing().Tick(receivers_);
}

void CTarnwickView::Log(std::uint32_t colour, const QString& text) {
  log_->Append(colour, text);
}

void CTarnwickView::SwitchPage(int page) {
  if (page < 0 || page >= kPageCount) return;
  stack_->setCurrentIndex(page);
  if (shownPage_ == page) return;
  // Recorded before the signal, so a slot that calls ShownPage() gets the new page.
  shownPage_ = page;
  emit shownPageChanged(page);
}

void CTarnwickView::ShowSerialUpgrade() {
  const bool first = fota_ == nullptr;
  if (first) fota_ = new CDialog_Fota(this);
  ShowPopup(fota_, first);
}

void CTarnwickView::OnPortVanished() {
  tarnwick::QZSerial& port = tarnwick::ThePort();
  // A port opened again since the news was queued is not the one that went away.
  if (port.IsOpen()) return;
  port.Close();  // ends the receive thread and releases the device
  if (setup_) setup_->SyncWithPort();
  Log(tarnwick::kRed, tarnwick::VanishedText(port.PortNumber()));
}

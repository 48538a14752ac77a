/*
 * Fills a list of serial ports, takes a speed and a parity, and opens or closes the chosen port
 * through the session. Plug events, the refresh button and a timer that runs while the page shows
 * lead to RefreshKeepingSelection, which refills the list and restores the choice. Toggle opens or
 * closes, then calls SyncWithPort, which sets the button text and locks the choices by what the
 * session answers. The owner has to call SyncWithPort when the port changes state outside Toggle,
 * since nothing here listens to the session.
 */
#include "port_settings_dialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "decode/effects.h"
#include "link/com_names.h"
#include "link/serial_port.h"
#include "port_hotplug.h"
#include "port_scan.h"
#include "session.h"
#include "widgets/core_text.h"
#include "widgets/key_swallower.h"

namespace tarnwick {

namespace {

// A position in kSpeeds, not a speed: the items are added in that order, so a speed inserted
// earlier there changes the default.
constexpr int kDefaultSpeedIndex = 3;  // 9600

QComboBox* MakeCombo(int id, QWidget* parent) {
  // Selection-only lists: a typed text could leave no entry selected and nothing to open.
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString::number(id));
  combo->setEditable(false);
  combo->setMinimumWidth(96);
  return combo;
}

QPushButton* MakeButton(int id, const QString& text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::number(id));
  // Push buttons in a QDialog are auto-default unless told otherwise; Enter could then press one
  // and open or close the port.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

PortSettingsDialog::PortSettingsDialog(Session& session, QWidget* parent, PortSources sources)
    : QDialog(parent), session_(session), list_(std::move(sources.list)) {
  if (!list_) {
    // The device tree is made anew at each call, so a later scan sees devices that came after the
    // page was built.
    list_ = [] {
      const auto tree = MakeSystemDeviceTree();
      return ListPorts(*tree, SystemPortPlaces());
    };
  }
  hotplug_ = new PortHotplug(
      sources.hotplug ? std::move(sources.hotplug) : MakeSystemHotplugSource(), this);
  connect(hotplug_, &PortHotplug::changed, this, &PortSettingsDialog::RefreshKeepingSelection);
  look_ = new QTimer(this);
  look_->setInterval(kLookWhileShownMs);
  connect(look_, &QTimer::timeout, this, &PortSettingsDialog::LookForChanges);

  setWindowTitle(tr("串口配置页"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::CustomizeWindowHint);

  auto* group = new QGroupBox(tr("串口参数"), this);
  portBox_ = MakeCombo(kPortId, group);
  speedBox_ = MakeCombo(kSpeedId, group);
  parityBox_ = MakeCombo(kParityId, group);
  for (int speed : kSpeeds) speedBox_->addItem(QString::number(speed));
  // Toggle casts the index of this list straight to Parity, so the order here must stay that of
  // the enum's values.
  parityBox_->addItems({"NO", "ODD", "EVEN"});
  toggle_ = MakeButton(kToggleId, tr("打开"), group);
  refresh_ = MakeButton(kRefreshId, tr("刷新"), group);

  auto* grid = new QGridLayout(group);
  const std::pair<QString, QComboBox*> rows[] = {
      {tr("串    口:"), portBox_}, {tr("波特率:"), speedBox_}, {tr("效    验:"), parityBox_}};
  int row = 0;
  for (const auto& [text, combo] : rows) {
    auto* label = new QLabel(text, group);
    label->setBuddy(combo);
    grid->addWidget(label, row, 0);
    grid->addWidget(combo, row, 1);
    ++row;
  }
  grid->addWidget(toggle_, row++, 0, 1, 2, Qt::AlignHCenter);
  grid->addWidget(refresh_, row++, 0, 1, 2, Qt::AlignHCenter);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(18, 14, 18, 14);
  layout->addWidget(group);

  connect(toggle_, &QPushButton::clicked, this, &PortSettingsDialog::Toggle);
  // The port the user chose stays chosen: a refresh only brings the list up to date.
  connect(refresh_, &QPushButton::clicked, this, &PortSettingsDialog::RefreshKeepingSelection);
  connect(portBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
    portBox_->setToolTip(portBox_->itemData(index, Qt::ToolTipRole).toString());
  });

  speedBox_->setCurrentIndex(kDefaultSpeedIndex);
  parityBox_->setCurrentIndex(0);
  // ScanPorts picks the first item; SyncWithPort then moves to the session's port if one is
  // already open.
  ScanPorts();
  SyncWithPort();
  setFixedSize(sizeHint());
  KeySwallower::InstallOn(this);
}

PortSettingsDialog::~PortSettingsDialog() = default;

// A caller that wants the old choice back must read it first: clear drops the selection, and the
// first item added becomes current by itself.
void PortSettingsDialog::Fill() {
  const PortListing listing = list_();
  portBox_->clear();
  for (const PortInfo& port : listing.ports) {
    portBox_->addItem(ComItemText(port.number));
    // What the COM name stands for on this machine, so the right adapter of several is picked.
    portBox_->setItemData(portBox_->count() - 1, PortToolTip(port), Qt::ToolTipRole);
  }
  // Said once, not on every plug event.
  if (listing.problem != lastProblem_ && !listing.problem.empty()) {
    Log(LogSeverity::Error, ">" + LogText::FromCore(listing.problem));
  }
  // Stored even when empty, so a problem that goes away and comes back is logged again: the same
  // text in three scans gives one line, but text, empty, text gives two.
  lastProblem_ = listing.problem;
}

void PortSettingsDialog::ScanPorts() {
  Fill();
  portBox_->setCurrentIndex(portBox_->count() > 0 ? 0 : -1);
  // The first item added became current before its text was there: show it now.
  portBox_->setToolTip(portBox_->currentData(Qt::ToolTipRole).toString());
}

void PortSettingsDialog::RefreshKeepingSelection() {
  // An open port stays the one shown, whatever was chosen before it went and came back.
  const QString chosen =
      session_.IsOpen() ? ComItemText(session_.Port().PortNumber()) : portBox_->currentText();
  Fill();
  const int again = portBox_->findText(chosen);
  // With the chosen port gone the first item is taken; an empty list gives -1, which Toggle checks
  // before it opens anything.
  portBox_->setCurrentIndex(again >= 0 ? again : (portBox_->count() > 0 ? 0 : -1));
  portBox_->setToolTip(portBox_->currentData(Qt::ToolTipRole).toString());
}

void PortSettingsDialog::LookForChanges() {
  // Never under the user's hand: an open list would close.
  if (portBox_->view()->isVisible()) return;
  const PortListing listing = list_();
  QStringList now;
  for (const PortInfo& port : listing.ports) now << ComItemText(port.number);
  QStringList shown;
  for (int i = 0; i < portBox_->count(); ++i) shown << portBox_->itemText(i);
  // Texts and their order are compared, so an unchanged list is not rebuilt at every look. A
  // change costs a second reading of the ports inside Fill.
  if (now != shown) RefreshKeepingSelection();
}

bool PortSettingsDialog::Looking() const {
  return look_->isActive();
}

void PortSettingsDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The timer first fires a full interval after its start, so the list is checked once right away.
  LookForChanges();
  look_->start();
}

void PortSettingsDialog::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  look_->stop();
}

void PortSettingsDialog::Toggle() {
  // The log, and so the journal, names the port each time: the journal shows later which line
  // its traffic was on.
  if (session_.IsOpen()) {
    const int n = session_.Port().PortNumber();
    session_.Close();
    Log(LogSeverity::Normal,
        LogText::Of(staticMetaObject, QT_TR_NOOP(">串口%1已关闭")).arg(ComItemText(n)));
    emit portClosed();
  } else {
    if (portBox_->currentIndex() < 0) return;
    const int n = PortNumberFromItem(portBox_->currentText().toStdString());
    const int speed = speedBox_->currentText().toInt();
    const auto parity = static_cast<Parity>(parityBox_->currentIndex());
    const SerialStatus status = session_.Open(n, speed, parity);
    if (status == SerialStatus::Ok) {
      Log(LogSeverity::Normal,
          LogText::Of(staticMetaObject, QT_TR_NOOP(">串口%1已打开,波特率%2,校验%3"))
              .arg(ComItemText(n), QString::number(speed), parityBox_->currentText()));
    } else if (!session_.IsOpen()) {
      const QString device = QString::fromStdString(ComDeviceTarget(n));
      Log(LogSeverity::Error,
          OpenFailureLog(status, n, device,
                         QString::fromStdString(session_.Port().LastErrorText())));
    }
  }
  SyncWithPort();
}

void PortSettingsDialog::Log(LogSeverity severity, const LogText& text) {
  emit logLine(severity, text.shown, text.source);
}

void PortSettingsDialog::SyncWithPort() {
  const bool open = session_.IsOpen();
  // Reopened by itself after the list had lost it while the device was away.
  if (open && portBox_->currentText() != ComItemText(session_.Port().PortNumber())) {
    // The refresh takes the open port's text as the choice. It does not call back here, so a port
    // the listing still lacks costs one refill per call and no loop.
    RefreshKeepingSelection();
  }
  toggle_->setText(open ? tr("关闭") : tr("打开"));
  // The lists and the refresh button are locked while the port is open, so the settings shown
  // cannot be changed under it; the toggle is left out, being the way to close.
  for (QWidget* w : {static_cast<QWidget*>(portBox_), static_cast<QWidget*>(speedBox_),
                     static_cast<QWidget*>(parityBox_), static_cast<QWidget*>(refresh_)}) {
    w->setEnabled(!open);
  }
}

}  // namespace tarnwick

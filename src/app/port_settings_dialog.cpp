#include "port_settings_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "decode/effects.h"
#include "link/com_names.h"
#include "link/serial_port.h"
#include "port_scan.h"
#include "session.h"
#include "widgets/key_swallower.h"

namespace tarnwick {

namespace {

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
  button->setAutoDefault(false);
  return button;
}

}  // namespace

PortSettingsDialog::PortSettingsDialog(Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
  setWindowTitle(tr("串口配置页"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::CustomizeWindowHint);

  auto* group = new QGroupBox(tr("串口参数"), this);
  portBox_ = MakeCombo(kPortId, group);
  speedBox_ = MakeCombo(kSpeedId, group);
  parityBox_ = MakeCombo(kParityId, group);
  for (int speed : kSpeeds) speedBox_->addItem(QString::number(speed));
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
  connect(refresh_, &QPushButton::clicked, this, &PortSettingsDialog::ScanPorts);
  connect(portBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
    portBox_->setToolTip(portBox_->itemData(index, Qt::ToolTipRole).toString());
  });

  speedBox_->setCurrentIndex(kDefaultSpeedIndex);
  parityBox_->setCurrentIndex(0);
  ScanPorts();
  SyncWithPort();
  setFixedSize(sizeHint());
  KeySwallower::InstallOn(this);
}

void PortSettingsDialog::ScanPorts() {
  portBox_->clear();
  const auto found =
      tarnwick::ScanPorts([](int n) { return SerialPort::Probe(n) == SerialStatus::Ok; });
  for (int n : found) {
    portBox_->addItem(ComItemText(n));
    // Which device the COM name stands for on this machine.
    portBox_->setItemData(portBox_->count() - 1, QString::fromStdString(ComDeviceTarget(n)),
                          Qt::ToolTipRole);
  }
  portBox_->setCurrentIndex(found.empty() ? -1 : 0);
}

void PortSettingsDialog::Toggle() {
  if (session_.IsOpen()) {
    session_.Close();
    emit portClosed();
  } else {
    if (portBox_->currentIndex() < 0) return;
    const int n = PortNumberFromItem(portBox_->currentText().toStdString());
    const int speed = speedBox_->currentText().toInt();
    const auto parity = static_cast<Parity>(parityBox_->currentIndex());
    const SerialStatus status = session_.Open(n, speed, parity);
    if (status != SerialStatus::Ok && !session_.IsOpen()) {
      const QString device = QString::fromStdString(ComDeviceTarget(n));
      emit logLine(LogSeverity::Error,
                   OpenFailureText(status, n, device,
                                   QString::fromStdString(session_.Port().LastErrorText())));
    }
  }
  SyncWithPort();
}

void PortSettingsDialog::SyncWithPort() {
  const bool open = session_.IsOpen();
  toggle_->setText(open ? tr("关闭") : tr("打开"));
  for (QWidget* w : {static_cast<QWidget*>(portBox_), static_cast<QWidget*>(speedBox_),
                     static_cast<QWidget*>(parityBox_), static_cast<QWidget*>(refresh_)}) {
    w->setEnabled(!open);
  }
}

}  // namespace tarnwick

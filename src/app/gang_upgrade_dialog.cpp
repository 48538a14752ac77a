/*
 * Lets one image be sent to several serial ports in a single run and shows how each is doing.
 * OnStart reads the ticked ports, kind, speed and path, clears the last run and builds one
 * GangUpgradePort and one row of widgets for each port. From then on the ports drive the display:
 * their changed signal redraws a row and their finished signal leads to the summary. running_ and
 * rows_ are parallel lists, so an index means the same port in both.
 */
#include "gang_upgrade_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "dialogs/upgrade_form.h"
#include "link/serial_port.h"
#include "port_scan.h"
#include "ports/device_tree.h"
#include "ports/port_list.h"
#include "widgets/core_text.h"

namespace tarnwick {
namespace {

std::vector<int> SystemComs() {
  std::vector<int> coms;
  const std::unique_ptr<DeviceTree> tree = MakeSystemDeviceTree();
  if (!tree) return coms;
  for (const PortInfo& port : ListPorts(*tree, SystemPortPlaces()).ports) {
    coms.push_back(port.number);
  }
  return coms;
}

}  // namespace

GangUpgradeDialog::GangUpgradeDialog(const ProgramSettings& settings, QWidget* parent,
                                     ListComs listComs)
    : QDialog(parent),
      settings_(settings),
      listComs_(listComs ? std::move(listComs) : ListComs(SystemComs)),
      ports_(new QListWidget(this)),
      kind_(new QComboBox(this)),
      speed_(new QComboBox(this)),
      path_(new QLineEdit(this)),
      open_(new QPushButton(tr("打开"), this)),
      start_(new QPushButton(tr("开始"), this)),
      stop_(new QPushButton(tr("停止"), this)),
      rowsLayout_(new QGridLayout),
      summary_(new QLabel(this)) {
  setWindowTitle(tr(kGangCaption));
  setModal(false);
  ports_->setObjectName("ports");
  kind_->setObjectName("kind");
  speed_->setObjectName("speed");
  path_->setObjectName("path");
  start_->setObjectName("start");
  stop_->setObjectName("stop");
  summary_->setObjectName("summary");
  summary_->setWordWrap(true);

  for (const KindInfo& info : kKindTable) {
    // Kinds without an upgrade route are left out. The item's data holds the enum value, which
    // OnStart casts back, so the shown name can be translated freely.
    if (info.upgrade != UpgradeRoute::None) {
      kind_->addItem(CoreText(info.name), static_cast<int>(info.kind));
    }
  }
  for (const int speed : kSpeeds) speed_->addItem(QString::number(speed), speed);
  speed_->setCurrentText(QString::number(9600));

  auto* form = new QFormLayout;
  form->addRow(tr("终端类型"), kind_);
  form->addRow(tr("波特率"), speed_);
  auto* file = new QHBoxLayout;
  file->addWidget(path_, 1);
  file->addWidget(open_);
  form->addRow(tr("固件文件"), file);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(start_);
  buttons->addWidget(stop_);
  auto* rows = new QWidget;
  rows->setLayout(rowsLayout_);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setWidget(rows);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("串口"), this));
  layout->addWidget(ports_);
  layout->addLayout(form);
  layout->addLayout(buttons);
  layout->addWidget(scroll, 1);
  layout->addWidget(summary_);

  connect(open_, &QPushButton::clicked, this, &GangUpgradeDialog::OnOpen);
  connect(start_, &QPushButton::clicked, this, &GangUpgradeDialog::OnStart);
  connect(stop_, &QPushButton::clicked, this, &GangUpgradeDialog::OnStop);
  stop_->setEnabled(false);
  RefreshPorts();
  resize(520, 560);
}

GangUpgradeDialog::~GangUpgradeDialog() = default;

// Clearing the list also drops the user's ticks, so every port comes back unticked. The COM number
// is kept in the item's data, and OnStart and ChoosePort read it there instead of parsing the
// text.
void GangUpgradeDialog::RefreshPorts() {
  ports_->clear();
  for (const int com : listComs_()) {
    auto* item = new QListWidgetItem(ComItemText(com), ports_);
    item->setData(Qt::UserRole, com);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
}

bool GangUpgradeDialog::ChoosePort(int com) {
  for (int i = 0; i < ports_->count(); ++i) {
    if (ports_->item(i)->data(Qt::UserRole).toInt() == com) {
      ports_->item(i)->setCheckState(Qt::Checked);
      return true;
    }
  }
  return false;
}

bool GangUpgradeDialog::Running() const {
  return std::any_of(running_.begin(), running_.end(),
                     [](const GangUpgradePort* port) { return port->Running(); });
}

void GangUpgradeDialog::OnOpen() {
  // A cancelled choice gives an empty path and keeps the one already entered.
  const QString path = hooks_.chooseImage ? hooks_.chooseImage(this) : QString();
  if (!path.isEmpty()) path_->setText(path);
}

void GangUpgradeDialog::OnStart() {
  if (Running()) return;
  std::vector<int> coms;
  for (int i = 0; i < ports_->count(); ++i) {
    if (ports_->item(i)->checkState() == Qt::Checked) {
      coms.push_back(ports_->item(i)->data(Qt::UserRole).toInt());
    }
  }
  if (coms.empty()) {
    Tell(tr(kGangNoPortText));
    return;
  }
  if (path_->text().isEmpty()) {
    Tell(tr(kGangNoImageText));
    return;
  }
  // The rows of the last run go; each port gets a fresh transfer and session.
  for (GangUpgradePort* port : running_) port->deleteLater();
  // The old ports still exist until the event loop runs, because a start made from a handler of
  // finished or allFinished may still be inside one of their signals. They leave the list at once
  // so that indexes start again from zero.
  running_.clear();
  for (const Row& row : rows_) {
    // Deleting a widget also takes it out of the grid, which frees its cell for the new rows.
    delete row.port;
    delete row.bar;
    delete row.verdict;
  }
  rows_.clear();

  // Copied for this run: a later SetSettings affects the next start, not the ports already going.
  GangUpgradePort::Settings portSettings;
  portSettings.speed = speed_->currentData().toInt();
  portSettings.replyTimeout = settings_.upgradeReplyTimeout;
  portSettings.askTimeout = settings_.linkReplyTimeout;
  portSettings.checkFinalResult = settings_.checkFinalResult;
  const auto kind = static_cast<TerminalKind>(kind_->currentData().toInt());
  for (const int com : coms) {
    auto* port = new GangUpgradePort(com, kind, portSettings, this);
    port->PortSession().Framing().SetNbReplyQuiet(settings_.nbReplyQuiet);
    // Taken before the push, this is the port's index in both lists and its grid line: with COM3
    // and COM7 ticked, they get 0 and 1. The lambda for changed keeps it by value.
    const std::size_t i = running_.size();
    running_.push_back(port);
    Row row{new QLabel(ComItemText(com)), new QProgressBar, new QLabel};
    row.port->setObjectName(QString("port%1").arg(com));
    row.bar->setObjectName(QString("bar%1").arg(com));
    row.verdict->setObjectName(QString("verdict%1").arg(com));
    row.verdict->setWordWrap(true);
    const int line = static_cast<int>(i);
    rowsLayout_->addWidget(row.port, line, 0);
    rowsLayout_->addWidget(row.bar, line, 1);
    rowsLayout_->addWidget(row.verdict, line, 2);
    rows_.push_back(row);
    connect(port, &GangUpgradePort::changed, this, [this, i] { ShowRow(i); });
    connect(port, &GangUpgradePort::finished, this, &GangUpgradeDialog::OnPortFinished);
    connect(port, &GangUpgradePort::logLine, this, &GangUpgradeDialog::logLine);
    connect(port, &GangUpgradePort::traffic, this, &GangUpgradeDialog::traffic);
  }
  // Must come before the ports start: one that cannot read the image or open its port finishes
  // inside Start, and the state OnPortFinished sets would be overwritten here.
  start_->setEnabled(false);
  stop_->setEnabled(true);
  Tell(tr(kGangRunningText).arg(coms.size()));
  const std::string path = ToNativePath(path_->text());
  // Started one after another, but none waits for another: each runs on its own ticks.
  for (GangUpgradePort* port : running_) port->Start(path);
}

void GangUpgradeDialog::OnStop() {
  // A port that has already ended ignores this, so its verdict stands.
  for (GangUpgradePort* port : running_) port->Stop();
}

void GangUpgradeDialog::ShowRow(std::size_t i) {
  if (i >= rows_.size()) return;
  const GangUpgradePort& port = *running_[i];
  const Row& row = rows_[i];
  // QProgressBar shows a busy animation when minimum and maximum are both 0, so the maximum is at
  // least 1; the text below still uses the real numbers.
  row.bar->setMaximum(std::max(port.ProgressMaximum(), 1));
  row.bar->setValue(port.ProgressPosition());
  row.bar->setFormat(
      tr(kBlockCountFormat).arg(port.ProgressPosition()).arg(port.ProgressMaximum()));
  row.verdict->setText(port.Verdict());
  // The colour waits for the end, since Passed means nothing while the port is running.
  if (!port.Running()) {
    row.verdict->setStyleSheet(port.Passed() ? "color: green" : "color: red");
  }
}

void GangUpgradeDialog::OnPortFinished() {
  if (Running()) return;
  QStringList passed;
  QStringList failed;
  for (const GangUpgradePort* port : running_) {
    (port->Passed() ? passed : failed) << ComItemText(port->Com());
  }
  const QString none = tr(kGangNoneText);
  // A stopped port counts as not passed. With two passed and none failed, %1 is 2, %3 is 0 and %4
  // is the none text.
  const QString summary = tr(kGangSummaryText)
                              .arg(passed.size())
                              .arg(passed.isEmpty() ? none : passed.join(", "))
                              .arg(failed.size())
                              .arg(failed.isEmpty() ? none : failed.join(", "));
  Tell(summary);
  start_->setEnabled(true);
  stop_->setEnabled(false);
  emit allFinished(summary);
}

void GangUpgradeDialog::Tell(const QString& text) {
  summary_->setText(text);
}

}  // namespace tarnwick

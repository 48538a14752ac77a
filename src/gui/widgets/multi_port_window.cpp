/*
 * Collects the choices for a run on several ports and shows its results. RequestStart() turns the
 * typed ports and the other fields into a checked request and emits startRequested; it does not
 * mark the window as running. That is left to SetRunning(), as the tiles are to SetPorts(). While
 * running_ is set, the inputs are disabled and SetTarget() and SetFirstAddress() do nothing. The
 * stop button and closing the window only emit stopRequested, so running_ holds until
 * SetRunning(false).
 */
#include "widgets/multi_port_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "widgets/core_text.h"
#include "widgets/dialog_folder.h"
#include "widgets/port_choice.h"
#include "widgets/port_tile.h"
#include "widgets/station_panel.h"

namespace tarnwick {

MultiPortWindow::MultiPortWindow(QWidget* parent) : QWidget(parent) {
  // Makes this a top-level window even when it has a parent, which still owns it.
  setWindowFlag(Qt::Window);
  // The default chooser, a file dialog; SetPathChooser() replaces it.
  choosePath_ = [](QWidget* owner, FileKind kind) {
    const bool profile = kind == FileKind::Profile;
    QFileDialog dialog(owner, profile ? tr("选择配置文件") : tr("选择逐台列表"), QString(),
                       profile ? tr("配置文件 (*.json)") : tr("逐台列表 (*.csv)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    return DialogFolder(profile ? Setting::ProfileFolder : Setting::UnitListFolder).Exec(dialog);
  };
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BuildChoice());
  totals_ = new QLabel(this);
  QFont font = totals_->font();
  font.setPointSize(18);
  font.setBold(true);
  totals_->setFont(font);
  totals_->setAlignment(Qt::AlignCenter);
  layout->addWidget(totals_);
  tileGrid_ = new QGridLayout;
  layout->addLayout(tileGrid_, 1);
  // Comes after BuildChoice(), which creates the controls this enables or disables. running_ is
  // false already, so the reuse box is not touched.
  SetRunning(false);
  ShowTotals({});
  UpdateTitle();
  resize(1000, 760);
}

QWidget* MultiPortWindow::BuildChoice() {
  auto* box = new QGroupBox(this);
  auto* grid = new QGridLayout(box);

  ports_ = new QLineEdit(box);
  ports_->setPlaceholderText(QStringLiteral("COM100-COM103"));
  grid->addWidget(new QLabel(tr("端口"), box), 0, 0);
  grid->addWidget(ports_, 0, 1, 1, 4);

  profilePath_ = new QLineEdit(box);
  profilePath_->setReadOnly(true);
  chooseProfile_ = new QPushButton(tr("选择…"), box);
  grid->addWidget(new QLabel(tr("配置文件"), box), 1, 0);
  grid->addWidget(profilePath_, 1, 1, 1, 2);
  grid->addWidget(chooseProfile_, 1, 3);

  unitListPath_ = new QLineEdit(box);
  unitListPath_->setReadOnly(true);
  unitListPath_->setPlaceholderText(tr("不用列表时按节点地址计数"));
  chooseUnitList_ = new QPushButton(tr("选择…"), box);
  clearUnitList_ = new QPushButton(tr("清除"), box);
  grid->addWidget(new QLabel(tr("逐台列表"), box), 2, 0);
  grid->addWidget(unitListPath_, 2, 1, 1, 2);
  grid->addWidget(chooseUnitList_, 2, 3);
  grid->addWidget(clearUnitList_, 2, 4);

  firstAddress_ = new QLineEdit(box);
  firstAddress_->setMaxLength(11);
  countUp_ = new QCheckBox(tr("加1"), box);
  countUp_->setChecked(true);
  // The text is looked up under StationPanel; tr() would search this class's own context instead.
  reuse_ = new QCheckBox(QCoreApplication::translate("tarnwick::StationPanel", kReuseAddressesText),
                         box);
  grid->addWidget(new QLabel(tr("首台节点地址"), box), 3, 0);
  grid->addWidget(firstAddress_, 3, 1);
  grid->addWidget(countUp_, 3, 2);
  grid->addWidget(reuse_, 3, 3, 1, 2);

  start_ = new QPushButton(tr("开始"), box);
  stop_ = new QPushButton(tr("停止"), box);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {start_, stop_}) {
    b->setAutoDefault(false);
    b->setMinimumHeight(40);
    buttons->addWidget(b);
  }
  grid->addLayout(buttons, 4, 0, 1, 5);
  notice_ = new QLabel(box);
  notice_->setWordWrap(true);
  grid->addWidget(notice_, 5, 0, 1, 5);
  grid->setColumnStretch(1, 1);

  connect(chooseProfile_, &QPushButton::clicked, this, [this] { Choose(FileKind::Profile); });
  connect(chooseUnitList_, &QPushButton::clicked, this, [this] { Choose(FileKind::UnitList); });
  connect(clearUnitList_, &QPushButton::clicked, this, [this] { unitListPath_->clear(); });
  connect(start_, &QPushButton::clicked, this, &MultiPortWindow::RequestStart);
  connect(stop_, &QPushButton::clicked, this, &MultiPortWindow::stopRequested);
  return box;
}

void MultiPortWindow::SetTarget(TerminalKind kind) {
  if (running_) return;
  // Files chosen for another kind are dropped together with any notice about them; setting the
  // same kind again keeps them.
  if (kind != kind_) {
    profilePath_->clear();
    unitListPath_->clear();
    notice_->clear();
  }
  kind_ = kind;
  for (PortTile* tile : tiles_) tile->SetKind(kind);
  UpdateTitle();
}

void MultiPortWindow::SetFirstAddress(const QString& address) {
  if (!running_) firstAddress_->setText(address);
}

void MultiPortWindow::Choose(FileKind kind) {
  const QString path = choosePath_ ? choosePath_(this, kind) : QString();
  // Cancelled, or no chooser set: the path chosen before stays.
  if (path.isEmpty()) return;
  (kind == FileKind::Profile ? profilePath_ : unitListPath_)->setText(path);
}

// Checks the ports first and the remaining fields second. The first failure becomes the notice and
// ends the attempt without a signal, leaving the fields as typed so that they can be corrected.
void MultiPortWindow::RequestStart() {
  if (running_) return;
  const auto ports = ParsePortChoice(ports_->text());
  if (!ports.ok()) {
    ShowNotice(ports.error(), true);
    return;
  }
  StationChoice choice;
  choice.kind = kind_;
  choice.profilePath = profilePath_->text();
  choice.unitListPath = unitListPath_->text();
  choice.firstNodeAddress = firstAddress_->text();
  choice.countUp = countUp_->isChecked();
  choice.reuseAddresses = reuse_->isChecked();
  auto request = ReadStationChoice(choice);
  if (!request.ok()) {
    ShowNotice(request.error(), true);
    return;
  }
  notice_->clear();
  // The field shows the ports as they were understood.
  ports_->setText(PortChoiceText(ports.value()));
  emit startRequested(ports.value(), request.value());
}

void MultiPortWindow::SetPorts(const std::vector<QString>& names) {
  // Deleting a widget also takes it out of its layout, so the grid cells are free for the new
  // tiles. Pointers obtained from Tile() before this call are no longer valid.
  for (PortTile* tile : tiles_) delete tile;
  tiles_.clear();
  // As square as the count allows: 2 x 2 for four ports, 4 x 4 for sixteen.
  const int columns =
      std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(names.size())))));
  for (std::size_t i = 0; i < names.size(); ++i) {
    auto* tile = new PortTile(names[i], this);
    // A tile needs the kind to word the differences in a verdict, so it is set before the tile can
    // show one.
    tile->SetKind(kind_);
    // Filled row by row: five names give ceil(2.24) = 3 columns, so index 3 lands in row 1, column
    // 0.
    tileGrid_->addWidget(tile, static_cast<int>(i) / columns, static_cast<int>(i) % columns);
    tiles_.push_back(tile);
  }
}

void MultiPortWindow::SetRunning(bool running) {
  // An address given twice must be a deliberate choice for one run.
  if (running_ && !running) reuse_->setChecked(false);
  // Assigned only after the check above, which needs the old state to recognise the end of a run.
  running_ = running;
  for (QWidget* w :
       std::initializer_list<QWidget*>{ports_, chooseProfile_, chooseUnitList_, clearUnitList_,
                                       firstAddress_, countUp_, reuse_, start_}) {
    w->setEnabled(!running);
  }
  stop_->setEnabled(running);
}

void MultiPortWindow::ShowTotals(const PortTotals& totals) {
  // The rate is rounded to a whole number: 179.6 units per hour shows as 180.
  totals_->setText(tr(kMultiPortTotalsText)
                       .arg(totals.passed)
                       .arg(totals.failed)
                       .arg(static_cast<int>(std::lround(totals.unitsPerHour))));
}

void MultiPortWindow::ShowNotice(const QString& text, bool error) {
  notice_->setText(text);
  // The empty sheet gives the label its normal colour back after an error.
  notice_->setStyleSheet(error ? QStringLiteral("color: %1").arg(kStationFailColour.name())
                               : QString());
}

void MultiPortWindow::closeEvent(QCloseEvent* event) {
  // Sent while running_ is still true; the close is accepted at once and does not wait for the run
  // to end.
  if (running_) emit stopRequested();
  event->accept();
}

// Must run whenever kind_ changes, since the title names the kind.
void MultiPortWindow::UpdateTitle() {
  setWindowTitle(tr(kMultiPortStationText) + QStringLiteral(" - ") +
                 CoreText(std::string(InfoOf(kind_).name)));
}

}  // namespace tarnwick

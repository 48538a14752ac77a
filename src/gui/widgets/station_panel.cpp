/*
 * Builds the station window and turns what happens in it into signals, and the owner's calls into
 * what it shows. Choosing a file reads it once to refuse a bad one early, but only its path is
 * kept, in the line edit. RequestStart() gathers the fields, has them read afresh and emits the
 * resulting request. Nothing here marks the station as running: the owner answers with
 * SetRunning(), which locks the fields, then reports through ShowStep(), ShowVerdict() and
 * ShowCounters(). The kind_ and running_ members decide which files fit and which calls are
 * ignored.
 */
#include "widgets/station_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTime>
#include <QVBoxLayout>
#include <cmath>

#include "results/results_export.h"
#include "station/failure_reason.h"
#include "station/unit_setup.h"
#include "widgets/core_text.h"
#include "widgets/dialog_folder.h"
#include "widgets/file_warnings.h"

namespace tarnwick {
namespace {

// A text made by the core, in the interface language.
QString Text(std::string_view text) {
  return CoreText(std::string(text));
}

// Keeps the widget's font family. Leaving out `bold` also takes bold off a font that had it.
void SetPointSize(QWidget* widget, int points, bool bold = false) {
  QFont font = widget->font();
  font.setPointSize(points);
  font.setBold(bold);
  widget->setFont(font);
}

// One line per differing field, the side named where the terminal has two: the stored
// reason's words, in the interface language; the values stay as they are.
QString DifferenceLines(TerminalKind kind, const std::vector<FieldDifference>& differences) {
  QStringList lines;
  for (const FieldDifference& d : differences) lines << CoreText(DifferenceMessage(kind, d));
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

StationPanel::StationPanel(QWidget* parent) : QWidget(parent) {
  // Makes the panel a window of its own even when it is given a parent, which otherwise would show
  // it inside itself.
  setWindowFlag(Qt::Window);
  choosePath_ = [](QWidget* owner, FileKind kind) {
    const bool profile = kind == FileKind::Profile;
    QFileDialog dialog(owner, profile ? tr("选择配置文件") : tr("选择逐台列表"), QString(),
                       profile ? tr("配置文件 (*.json)") : tr("逐台列表 (*.csv)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    return DialogFolder(profile ? Setting::ProfileFolder : Setting::UnitListFolder).Exec(dialog);
  };
  beep_ = [] { QApplication::beep(); };

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BuildChoice());
  layout->addWidget(BuildDisplay(), 1);
  // These calls use the widget pointers, which have no value until both Build functions have run.
  // They put the panel into its stopped state: fields open, stop disabled, grey verdict without
  // text.
  SetRunning(false);
  ShowStep(StationStep::Stopped);
  ShowCounters({});
  PaintVerdict(QString(), kStationIdleColour);
  UpdateTitle();
  resize(900, 720);
}

QWidget* StationPanel::BuildChoice() {
  auto* box = new QGroupBox(this);
  auto* grid = new QGridLayout(box);

  profilePath_ = new QLineEdit(box);
  profilePath_->setReadOnly(true);
  chooseProfile_ = new QPushButton(tr("选择…"), box);
  grid->addWidget(new QLabel(tr("配置文件"), box), 0, 0);
  grid->addWidget(profilePath_, 0, 1, 1, 2);
  grid->addWidget(chooseProfile_, 0, 3);

  unitListPath_ = new QLineEdit(box);
  unitListPath_->setReadOnly(true);
  unitListPath_->setPlaceholderText(tr("不用列表时按节点地址计数"));
  chooseUnitList_ = new QPushButton(tr("选择…"), box);
  clearUnitList_ = new QPushButton(tr("清除"), box);
  grid->addWidget(new QLabel(tr("逐台列表"), box), 1, 0);
  grid->addWidget(unitListPath_, 1, 1, 1, 2);
  grid->addWidget(chooseUnitList_, 1, 3);
  grid->addWidget(clearUnitList_, 1, 4);

  firstAddress_ = new QLineEdit(box);
  // Eleven characters are just enough for -2147483648, the lower bound that ReadStationChoice()
  // sets for the address.
  firstAddress_->setMaxLength(11);
  countUp_ = new QCheckBox(tr("加1"), box);
  countUp_->setChecked(true);
  grid->addWidget(new QLabel(tr("首台节点地址"), box), 2, 0);
  grid->addWidget(firstAddress_, 2, 1);
  grid->addWidget(countUp_, 2, 2);
  // Giving an address twice must be a deliberate choice for one run: off by default, and off
  // again once the run ends.
  reuse_ = new QCheckBox(tr(kReuseAddressesText), box);
  reuse_->setChecked(false);
  grid->addWidget(reuse_, 2, 3, 1, 2);

  start_ = new QPushButton(tr("开始"), box);
  stop_ = new QPushButton(tr("停止"), box);
  export_ = new QPushButton(tr("导出结果"), box);
  auto* menu = new QMenu(export_);
  connect(menu->addAction(tr(kExportTodayText)), &QAction::triggered, this,
          [this] { emit exportRequested(false, false); });
  connect(menu->addAction(tr(kExportAllText)), &QAction::triggered, this,
          [this] { emit exportRequested(true, false); });
  // Today's export comes first, then the one for all time. Each action captures its own copy of
  // allTime, since the loop variable is gone by the time the action is triggered.
  for (const bool allTime : {false, true}) {
    QAction* action =
        menu->addAction(tr(allTime ? kExportAllAllStationsText : kExportTodayAllStationsText));
    // Hidden until OfferAllStations(true), so the menu starts with this station's two exports
    // alone.
    action->setVisible(false);
    connect(action, &QAction::triggered, this,
            [this, allTime] { emit exportRequested(allTime, true); });
    allStationsExports_.push_back(action);
  }
  export_->setMenu(menu);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {start_, stop_, export_}) {
    b->setAutoDefault(false);
    SetPointSize(b, 14);
    b->setMinimumHeight(40);
    buttons->addWidget(b);
  }
  // The menu's arrow has room of its own at the right; the text, as long as the interface's
  // language makes it, keeps a letter's width clear of it and of the left edge.
  const QFontMetrics metrics(export_->font());
  // The width is measured after the loop above has set the button's font, as a smaller font would
  // give too little. A text 100 pixels wide with an average letter of 10, a margin of 6 and an
  // indicator of 12 gives 100 + 20 + 12 + 12 = 144.
  const QStyle* style = export_->style();
  export_->setMinimumWidth(metrics.horizontalAdvance(export_->text()) +
                           2 * metrics.averageCharWidth() +
                           2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, export_) +
                           style->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, export_));
  grid->addLayout(buttons, 3, 0, 1, 5);

  notice_ = new QLabel(box);
  notice_->setWordWrap(true);
  grid->addWidget(notice_, 4, 0, 1, 5);
  grid->setColumnStretch(1, 1);

  connect(chooseProfile_, &QPushButton::clicked, this, &StationPanel::ChooseProfile);
  connect(chooseUnitList_, &QPushButton::clicked, this, &StationPanel::ChooseUnitList);
  // The line edit is the only record of the chosen list, so emptying it is enough to go back to
  // counting addresses.
  connect(clearUnitList_, &QPushButton::clicked, this, [this] { unitListPath_->clear(); });
  connect(start_, &QPushButton::clicked, this, &StationPanel::RequestStart);
  // The click is passed straight on as a signal. The panel still counts as running until the owner
  // calls SetRunning(false).
  connect(stop_, &QPushButton::clicked, this, &StationPanel::stopRequested);
  return box;
}

QWidget* StationPanel::BuildDisplay() {
  auto* area = new QWidget(this);
  auto* layout = new QVBoxLayout(area);
  layout->setContentsMargins(0, 0, 0, 0);

  step_ = new QLabel(area);
  SetPointSize(step_, 20);
  step_->setAlignment(Qt::AlignCenter);

  verdict_ = new QLabel(area);
  SetPointSize(verdict_, 72, true);
  verdict_->setAlignment(Qt::AlignCenter);
  // Without this the label would not fill itself with the Window colour that PaintVerdict() sets,
  // and the verdict would have no coloured ground.
  verdict_->setAutoFillBackground(true);
  verdict_->setMinimumHeight(180);

  detail_ = new QLabel(area);
  SetPointSize(detail_, 16);
  detail_->setAlignment(Qt::AlignCenter);
  detail_->setWordWrap(true);
  detail_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  counters_ = new QLabel(area);
  SetPointSize(counters_, 18, true);
  counters_->setAlignment(Qt::AlignCenter);

  server_ = new QLabel(area);
  server_->setObjectName(QStringLiteral("serverState"));
  server_->setAlignment(Qt::AlignCenter);
  // Stays out of the layout until the first ShowServer() call.
  server_->hide();

  recent_ = new QListWidget(area);
  recent_->setMinimumHeight(120);

  layout->addWidget(step_);
  layout->addWidget(verdict_, 2);
  layout->addWidget(detail_);
  layout->addWidget(counters_);
  layout->addWidget(server_);
  layout->addWidget(recent_, 1);
  return area;
}

// Both files were read for the old kind, so a new kind drops their paths along with the notice
// about them. Setting the same kind again keeps them, and the first address stays in either case.
void StationPanel::SetTarget(TerminalKind kind) {
  if (running_) return;
  if (kind != kind_) {
    profilePath_->clear();
    unitListPath_->clear();
    notice_->clear();
  }
  kind_ = kind;
  UpdateTitle();
}

void StationPanel::SetFirstAddress(const QString& address) {
  if (running_) return;
  firstAddress_->setText(address);
}

// Reads the whole file for the current kind just to accept or refuse it, then lets the contents
// go. RequestStart() reads it again, so an edit made in between counts. A refusal also drops the
// path chosen before, so no older profile is started by mistake.
void StationPanel::SetProfilePath(const QString& path) {
  const auto read = ReadStationProfile(kind_, path);
  if (!read.ok()) {
    profilePath_->clear();
    ShowNotice(read.error(), true);
    return;
  }
  profilePath_->setText(path);
  // Cleared first, so that the refusal of an earlier file does not stay beside an accepted one
  // without warnings.
  notice_->clear();
  if (!read.value().warnings.empty()) ShowNotice(WarningsText(read.value().warnings), false);
}

// Works as SetProfilePath() does, a refusal dropping the earlier path too. An accepted list always
// leaves a notice: its number of units, with any warnings on the lines below.
void StationPanel::SetUnitListPath(const QString& path) {
  auto units = UnitList::Load(QFile::encodeName(path).toStdString(), kind_);
  if (!units.ok()) {
    unitListPath_->clear();
    ShowNotice(CoreText(units.error().message), true);
    return;
  }
  unitListPath_->setText(path);
  QString notice = tr("逐台列表共 %1 台").arg(units.value().Count());
  if (!units.value().Warnings().empty()) {
    notice += QLatin1Char('\n') + WarningsText(units.value().Warnings());
  }
  ShowNotice(notice, false);
}

void StationPanel::ChooseProfile() {
  const QString path = choosePath_(this, FileKind::Profile);
  // An empty path means the user cancelled, which leaves the earlier choice and its notice as they
  // were.
  if (!path.isEmpty()) SetProfilePath(path);
}

void StationPanel::ChooseUnitList() {
  const QString path = choosePath_(this, FileKind::UnitList);
  if (!path.isEmpty()) SetUnitListPath(path);
}

// The disabled start button does not cover direct calls, hence the check of running_. On a refusal
// no signal goes out and the fields keep their contents, ready to be corrected.
void StationPanel::RequestStart() {
  if (running_) return;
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
  emit startRequested(request.value());
}

void StationPanel::SetRunning(bool running) {
  // Only a change from running to stopped takes the tick off. A repeated SetRunning(false) leaves
  // alone a tick already set for the next run.
  if (running_ && !running) reuse_->setChecked(false);
  running_ = running;
  // The casts give the braced list one element type; with mixed pointer types the loop would not
  // compile.
  for (QWidget* w : {static_cast<QWidget*>(chooseProfile_), static_cast<QWidget*>(chooseUnitList_),
                     static_cast<QWidget*>(clearUnitList_), static_cast<QWidget*>(firstAddress_),
                     static_cast<QWidget*>(countUp_), static_cast<QWidget*>(reuse_),
                     static_cast<QWidget*>(start_)}) {
    w->setEnabled(!running);
  }
  stop_->setEnabled(running);
  // Results of the last run are wiped at the next start, not at the stop, so they can still be
  // read in between. The counters are left to ShowCounters().
  if (running) {
    recent_->clear();
    detail_->clear();
    PaintVerdict(QString(), kStationIdleColour);
  }
}

void StationPanel::ShowStep(StationStep step) {
  step_->setText(Text(StepText(step)));
  // A new unit is under way: the last one's verdict no longer applies.
  if (step == StationStep::Writing) {
    PaintVerdict(tr(kStationCheckingText), kStationIdleColour);
    detail_->clear();
  }
}

// Fills the large verdict and the detail lines for the current unit, then adds one entry to the
// recent list. Any verdict other than Pass counts as a failure here: red, with its reason listed
// and a beep.
void StationPanel::ShowVerdict(const UnitVerdict& verdict) {
  const bool pass = verdict.verdict == Verdict::Pass;
  PaintVerdict(Text(VerdictText(verdict.verdict)), pass ? kStationPassColour : kStationFailColour);

  QStringList lines;
  // Both texts go into one arg() call, so a "%2" inside the first would not be taken for a
  // placeholder.
  lines << tr("节点地址 %1    版本 %2")
               .arg(QString::fromStdString(verdict.nodeAddress),
                    QString::fromStdString(verdict.firmwareVersion));
  // What the unit was before it was written: a failed one is traced by it.
  if (!verdict.foundNodeAddress.empty()) {
    lines << tr("写入前地址 %1").arg(QString::fromStdString(verdict.foundNodeAddress));
  }
  // The differing fields say it all; any other failure has its reason.
  if (!verdict.differences.empty()) {
    lines << DifferenceLines(kind_, verdict.differences);
  } else if (!verdict.reason.empty()) {
    lines << CoreText(verdict.reason);
  }
  detail_->setText(lines.join(QLatin1Char('\n')));

  QString entry =
      QStringLiteral("%1  %2  %3")
          .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")),
               QString::fromStdString(verdict.nodeAddress), Text(VerdictText(verdict.verdict)));
  // The list takes the stored reason even where the detail label shows the differing fields
  // instead.
  if (!pass) entry += QStringLiteral("  ") + CoreText(verdict.reason);
  auto* item = new QListWidgetItem(entry);
  if (!pass) item->setForeground(kStationFailColour);
  // The newest goes on top, so trimming starts at the bottom: a 51st entry pushes out the oldest.
  // takeItem() hands over ownership of the item, which is why it is deleted here.
  recent_->insertItem(0, item);
  while (recent_->count() > kRecentUnits) delete recent_->takeItem(recent_->count() - 1);

  // SetBeeper() accepts an empty function, which silences the panel; calling it unchecked would
  // throw.
  if (!pass && beep_) beep_();
}

// The rate is rounded to a whole number: 118 passed, 2 failed and 59.6 an hour show as 118, 2 and
// 60.
void StationPanel::ShowCounters(const StationCounters& counters) {
  counters_->setText(tr("合格 %1    不合格 %2    %3 台/小时")
                         .arg(counters.passed)
                         .arg(counters.failed)
                         .arg(std::lround(counters.unitsPerHour)));
}

// The colour is set on every call, so an ordinary notice after an error turns black again.
void StationPanel::ShowNotice(const QString& text, bool error) {
  QPalette palette = notice_->palette();
  palette.setColor(QPalette::WindowText, error ? kStationFailColour : QColor(Qt::black));
  notice_->setPalette(palette);
  notice_->setText(text);
}

void StationPanel::OfferAllStations(bool offer) {
  for (QAction* action : allStationsExports_) action->setVisible(offer);
}

void StationPanel::ShowServer(const QString& text, bool connected) {
  QPalette palette = server_->palette();
  palette.setColor(QPalette::WindowText, connected ? QColor(Qt::black) : kStationFailColour);
  server_->setPalette(palette);
  server_->setText(text);
  server_->show();
}

// The signal goes out before the window closes, and the close does not wait for the run to end.
// running_ changes only once the owner calls SetRunning(false).
void StationPanel::closeEvent(QCloseEvent* event) {
  if (running_) emit stopRequested();
  QWidget::closeEvent(event);
}

void StationPanel::PaintVerdict(const QString& text, const QColor& colour) {
  QPalette palette = verdict_->palette();
  palette.setColor(QPalette::Window, colour);
  palette.setColor(QPalette::WindowText, Qt::white);
  verdict_->setPalette(palette);
  verdict_->setText(text);
}

// Has to be called after each change of kind_, whose name is part of the title.
void StationPanel::UpdateTitle() {
  setWindowTitle(tr(kStationModeText) + QStringLiteral(" - ") + Text(InfoOf(kind_).name));
}

}  // namespace tarnwick

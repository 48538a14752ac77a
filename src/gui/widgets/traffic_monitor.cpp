/*
 * Stands between the arrival of messages and the table that shows them. Add() queues a line in
 * pending_ and starts a single-shot timer; Tick() hands the whole queue to the model in one
 * Append(), unless paused. The pause button and the filter box hold their own state, so a setter
 * called from code first changes the widget, whose signal calls the same setter again. Copying
 * reads the model, so lines still waiting are left out.
 */
#include "widgets/traffic_monitor.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "widgets/traffic_model.h"

namespace tarnwick {

TrafficMonitor::TrafficMonitor(int capacity, QWidget* parent)
    : QWidget(parent),
      model_(new TrafficModel(capacity, this)),
      view_(new QTreeView(this)),
      pause_(new QPushButton(tr("暂停"), this)),
      filter_(new QComboBox(this)),
      timer_(new QTimer(this)),
      capacity_(capacity) {
  setObjectName("trafficMonitor");
  auto* clear = new QPushButton(tr("清除"), this);
  auto* copy = new QPushButton(tr("复制"), this);
  pause_->setObjectName("pause");
  pause_->setCheckable(true);
  clear->setObjectName("clear");
  copy->setObjectName("copy");
  filter_->setObjectName("filter");
  // In the order of TrafficFilter.
  filter_->addItems({tr("全部"), tr("上报"), tr("应答"), tr("升级"), tr("错误")});

  auto* controls = new QHBoxLayout;
  controls->addWidget(pause_);
  controls->addWidget(clear);
  controls->addWidget(filter_);
  controls->addWidget(copy);
  controls->addStretch(1);

  view_->setObjectName("trafficView");
  view_->setModel(model_);
  view_->setRootIsDecorated(false);
  view_->setUniformRowHeights(true);  // rows are never measured one by one
  view_->setAllColumnsShowFocus(true);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view_->setTextElideMode(Qt::ElideMiddle);
  view_->setColumnWidth(TrafficModel::kTime, 95);
  view_->setColumnWidth(TrafficModel::kDirection, 40);
  view_->setColumnWidth(TrafficModel::kHex, 420);
  view_->header()->setStretchLastSection(true);
  auto* copyKey = new QAction(view_);
  copyKey->setShortcut(QKeySequence::Copy);
  // The shortcut works only while the view itself has the focus.
  copyKey->setShortcutContext(Qt::WidgetShortcut);
  view_->addAction(copyKey);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(controls);
  layout->addWidget(view_);

  connect(pause_, &QPushButton::toggled, this, &TrafficMonitor::SetPaused);
  connect(clear, &QPushButton::clicked, this, &TrafficMonitor::Clear);
  connect(copy, &QPushButton::clicked, this, &TrafficMonitor::Copy);
  connect(copyKey, &QAction::triggered, this, &TrafficMonitor::Copy);
  // Connected after the box is filled, so the index change caused by adding the first item does
  // not call SetFilter().
  connect(filter_, &QComboBox::currentIndexChanged, this,
          [this](int index) { SetFilter(static_cast<TrafficFilter>(index)); });

  timer_->setSingleShot(true);
  timer_->setInterval(kTickMs);
  connect(timer_, &QTimer::timeout, this, &TrafficMonitor::Tick);
  resize(760, 420);
}

void TrafficMonitor::Add(TrafficLine line) {
  // While paused nothing is shown; more than the view can keep would be dropped anyway.
  if (pending_.size() >= static_cast<std::size_t>(capacity_)) {
    // Dropping half at once spares moving the whole vector for each further line. With capacity
    // 5000, the oldest 2500 go and 2501 wait once the new line is in.
    pending_.erase(pending_.begin(),
                   pending_.begin() + static_cast<std::ptrdiff_t>(pending_.size() / 2));
  }
  pending_.push_back(std::move(line));
  // A running timer is left alone: starting it again would reset its interval, and steady traffic
  // could put the tick off without end.
  if (autoTick_ && !timer_->isActive()) timer_->start();
}

void TrafficMonitor::Tick() {
  if (Paused() || pending_.empty()) return;
  QScrollBar* bar = view_->verticalScrollBar();
  // Read before Append(), because new rows can raise the maximum and a view at its end would then
  // look scrolled back.
  const bool atEnd = bar->value() >= bar->maximum();
  model_->Append(std::exchange(pending_, {}));
  // Follow the newest line unless the user scrolled back to read.
  if (atEnd) view_->scrollToBottom();
}

void TrafficMonitor::SetPaused(bool paused) {
  // The nested call does the whole job; the outer one then sets the same text and, on resuming,
  // finds the queue already empty.
  if (pause_->isChecked() != paused) pause_->setChecked(paused);  // comes back here
  pause_->setText(paused ? tr("继续") : tr("暂停"));
  // A tick that fell within the pause returned without restarting the timer, so the collected
  // lines would otherwise wait for the next Add().
  if (!paused) Tick();
}

bool TrafficMonitor::Paused() const {
  return pause_->isChecked();
}

void TrafficMonitor::Clear() {
  // Waiting lines go too, or they would appear at the next tick after the user cleared the list.
  pending_.clear();
  model_->Clear();
}

void TrafficMonitor::SetFilter(TrafficFilter filter) {
  const int index = static_cast<int>(filter);
  if (filter_->currentIndex() != index) filter_->setCurrentIndex(index);  // comes back here
  // After a nested call this returns at once, as the model already has the filter.
  model_->SetFilter(filter);
  view_->scrollToBottom();
}

QString TrafficMonitor::CopyText() const {
  QList<int> rows;
  for (const QModelIndex& index : view_->selectionModel()->selectedRows()) rows << index.row();
  if (rows.isEmpty()) {
    for (int row = 0; row < model_->rowCount(); ++row) rows << row;
  }
  // The selection model does not promise row order; sorting puts the copied lines in the order
  // shown.
  std::sort(rows.begin(), rows.end());
  QStringList lines;
  lines.reserve(rows.size());
  for (int row : rows) lines << TrafficLineText(model_->Line(row));
  return lines.join('\n');
}

void TrafficMonitor::Copy() const {
  QGuiApplication::clipboard()->setText(CopyText());
}

}  // namespace tarnwick

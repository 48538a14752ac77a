/*
 * Keeps a bounded history of lines and, beside it, the ascending list of those the filter admits.
 * Each line has a running number: lines_ is an unbroken run starting at firstNumber_, and rows_
 * holds numbers, not positions, so dropping old lines leaves the remaining entries of rows_ valid.
 * Append() makes room first and then adds, while a new filter rebuilds rows_ from the kept lines.
 * Views are signalled only about rows_.
 */
#include "widgets/traffic_model.h"

#include <QBrush>
#include <QColor>

namespace tarnwick {

// A capacity of zero or less becomes 1, so there is room for the newest line.
TrafficModel::TrafficModel(int capacity, QObject* parent)
    : QAbstractTableModel(parent), capacity_(capacity > 0 ? capacity : 1) {}

int TrafficModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TrafficModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

// With firstNumber_ 100 and rows_[2] 107, row 2 is lines_[7]. The row must be within
// 0..rowCount()-1, as nothing is checked here, and the reference lasts only while that line is
// kept.
const TrafficLine& TrafficModel::Line(int row) const {
  return lines_[static_cast<std::size_t>(rows_[static_cast<std::size_t>(row)] - firstNumber_)];
}

QVariant TrafficModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const TrafficLine& line = Line(index.row());
  if (role == Qt::DisplayRole) {
    switch (index.column()) {
      case kTime:
        return line.time;
      case kDirection:
        return DirectionText(line.direction);
      case kHex:
        return line.hex;
      case kWords:
        return ShownWords(line);
      default:
        return {};
    }
  }
  if (role == Qt::ToolTipRole && index.column() == kHex) return line.hex;
  if (role == Qt::ForegroundRole) {
    // Tested before the direction, so an error that came from the terminal is red, not blue.
    if (line.kind == TrafficKind::Error) return QBrush(QColor(200, 0, 0));
    if (line.direction == TrafficDirection::FromTerminal) return QBrush(QColor(0, 0, 200));
  }
  return {};
}

QVariant TrafficModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case kTime:
      return tr("时间");
    case kDirection:
      return tr("方向");
    case kHex:
      return tr("字节");
    case kWords:
      return tr("含义");
    default:
      return {};
  }
}

void TrafficModel::Append(std::vector<TrafficLine> lines) {
  if (lines.empty()) return;
  const auto capacity = static_cast<std::size_t>(capacity_);
  // A batch larger than the whole history keeps only its newest lines.
  if (lines.size() > capacity) {
    lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(capacity));
  }
  // With capacity 5000, 4990 lines kept and 30 arriving, the oldest 20 go.
  if (lines_.size() + lines.size() > capacity) DropOldest(lines_.size() + lines.size() - capacity);

  std::uint64_t number = firstNumber_ + lines_.size();
  std::vector<std::uint64_t> newRows;
  for (TrafficLine& line : lines) {
    if (Passes(filter_, line.kind)) newRows.push_back(number);
    lines_.push_back(std::move(line));
    ++number;
  }
  // Lines the filter hides are stored without a signal, since no row changed; a later SetFilter()
  // can still bring them up.
  if (newRows.empty()) return;
  const int first = rowCount();
  beginInsertRows({}, first, first + static_cast<int>(newRows.size()) - 1);
  rows_.insert(rows_.end(), newRows.begin(), newRows.end());
  endInsertRows();
}

void TrafficModel::DropOldest(std::size_t count) {
  count = std::min(count, lines_.size());
  // The first number that survives. As rows_ ascends, the scan below can stop at the first row
  // that reaches it.
  const std::uint64_t keepFrom = firstNumber_ + count;
  std::size_t goneRows = 0;
  while (goneRows < rows_.size() && rows_[goneRows] < keepFrom) ++goneRows;
  if (goneRows > 0) {
    beginRemoveRows({}, 0, static_cast<int>(goneRows) - 1);
    rows_.erase(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(goneRows));
    endRemoveRows();
  }
  // The lines and firstNumber_ change together, after endRemoveRows(): a view reading cells on
  // that signal still finds numbers and lines matching.
  lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(count));
  firstNumber_ = keepFrom;
}

void TrafficModel::Clear() {
  beginResetModel();
  // Numbering goes on instead of restarting, so firstNumber_ is the number the next line will get.
  firstNumber_ += lines_.size();
  lines_.clear();
  rows_.clear();
  endResetModel();
}

void TrafficModel::SetFilter(TrafficFilter filter) {
  if (filter == filter_) return;
  beginResetModel();
  filter_ = filter;
  rows_.clear();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (Passes(filter_, lines_[i].kind)) rows_.push_back(firstNumber_ + i);
  }
  endResetModel();
}

}  // namespace tarnwick

/*
 * Holds a list's rows, newest first, and feeds them to the view in batches. Queue collects rows in
 * arrival order until the single-shot timer runs Flush, which puts them on top in one insert;
 * InsertTop adds a row at once. Both then cut the list to its limit from the old end. Snapshot
 * copies out the listed rows together with those still queued.
 */
#include "widgets/record_list_model.h"

#include <QCoreApplication>
#include <algorithm>
#include <ranges>

#include "widgets/core_text.h"

namespace tarnwick {

RecordListModel::RecordListModel(std::span<const RecordColumn> columns, Qt::Alignment alignment,
                                 QObject* parent)
    : QAbstractTableModel(parent),
      columns_(columns.begin(), columns.end()),
      alignment_(alignment),
      limit_(static_cast<std::size_t>(SpecOf(Setting::RecordListMaxRows).fallback)) {
  flushTimer_.setSingleShot(true);
  flushTimer_.setInterval(kFlushIntervalMs);
  connect(&flushTimer_, &QTimer::timeout, this, &RecordListModel::Flush);
}

int RecordListModel::rowCount(const QModelIndex& parent) const {
  // A table's cells have no children, so a valid parent has no rows.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RecordListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  switch (role) {
    case Qt::DisplayRole:
      // Status words come from the decoder in Chinese and are exported so; the list shows them
      // in the interface language. Values and addresses stay as they are.
      if (rows_[static_cast<std::size_t>(index.row())].IsWords(
              static_cast<std::size_t>(index.column()))) {
        return CoreText(Cell(index.row(), index.column()).toStdString());
      }
      return Cell(index.row(), index.column());
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(alignment_ | Qt::AlignVCenter);
    case kWordsRole:
      return IsWords(index.row(), index.column());
    default:
      return {};
  }
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  switch (role) {
    case Qt::DisplayRole:
      // The title is the source text of the translation; Snapshot takes it untranslated.
      return QCoreApplication::translate("tarnwick::RecordList",
                                         columns_[static_cast<std::size_t>(section)].title);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(alignment_ | Qt::AlignVCenter);
    default:
      return {};
  }
}

void RecordListModel::InsertTop(const std::vector<std::string>& cells, std::uint32_t words) {
  // Rows still queued arrived earlier, so they must go in first to end up below this one.
  Flush();
  beginInsertRows({}, 0, 0);
  rows_.emplace_front(cells, columns_.size(), words);
  endInsertRows();
  DropBeyondLimit();
}

void RecordListModel::Queue(const std::vector<std::string>& cells, std::uint32_t words) {
  queued_.emplace_back(cells, columns_.size(), words);
  // A running timer is not restarted, or a steady stream of rows would put off the flush again and
  // again.
  if (!flushTimer_.isActive()) flushTimer_.start();
}

void RecordListModel::Flush() {
  flushTimer_.stop();
  if (queued_.empty()) return;
  beginInsertRows({}, 0, static_cast<int>(queued_.size()) - 1);
  // Queued A, B, C become C, B, A at rows 0 to 2, the range announced above.
  for (RecordRow& row : queued_) rows_.push_front(std::move(row));
  // Emptied before endInsertRows, whose signal may reach a slot that queues a row or takes a
  // snapshot.
  queued_.clear();
  endInsertRows();
  DropBeyondLimit();
}

void RecordListModel::Clear() {
  flushTimer_.stop();
  // Waiting rows go too, or the next flush would bring them back after the clear.
  queued_.clear();
  if (rows_.empty()) return;
  beginResetModel();
  rows_.clear();
  // Lets the notice about dropped rows appear once more after a clear.
  dropped_ = false;
  endResetModel();
}

void RecordListModel::SetRowLimit(std::size_t limit) {
  // A limit of 0 becomes 1, so the newest row is kept.
  limit_ = std::max<std::size_t>(limit, 1);
  DropBeyondLimit();
}

void RecordListModel::DropBeyondLimit() {
  if (rows_.size() <= limit_) return;
  // With a limit of 1000 and 1003 rows, rows 1000 to 1002 go, the oldest three.
  beginRemoveRows({}, static_cast<int>(limit_), static_cast<int>(rows_.size()) - 1);
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(limit_), rows_.end());
  endRemoveRows();
  if (dropped_) return;
  // Set before the signal, so a slot that causes another drop does not trigger a second notice.
  dropped_ = true;
  emit oldestRowsDropped(limit_);
}

RecordSnapshot RecordListModel::Snapshot() const {
  std::vector<std::string> headings;
  headings.reserve(columns_.size());
  for (const RecordColumn& column : columns_) headings.emplace_back(column.title);
  RecordSnapshot snapshot(std::move(headings), queued_.size() + rows_.size());
  std::vector<std::string_view> cells(columns_.size());
  const auto add = [&](const RecordRow& row) {
    for (std::size_t c = 0; c < cells.size(); ++c) cells[c] = row.Cell(c);
    snapshot.AddRow(cells);
  };
  // The queue runs oldest first, so it is read backwards: queued D, E over listed C, B, A gives E,
  // D, C, B, A. The limit is not applied to the queued rows here.
  for (const RecordRow& row : queued_ | std::views::reverse) add(row);
  for (const RecordRow& row : rows_) add(row);
  return snapshot;
}

QString RecordListModel::Cell(int row, int column) const {
  if (row < 0 || row >= rowCount()) return {};
  const std::string_view text = rows_[static_cast<std::size_t>(row)].Cell(
      static_cast<std::size_t>(column < 0 ? columns_.size() : column));
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool RecordListModel::IsWords(int row, int column) const {
  if (row < 0 || row >= rowCount() || column < 0) return false;
  return rows_[static_cast<std::size_t>(row)].IsWords(static_cast<std::size_t>(column));
}

// A row out of range gives one empty string per column, as Cell does the range check.
std::vector<QString> RecordListModel::Row(int row) const {
  std::vector<QString> cells(columns_.size());
  for (std::size_t c = 0; c < cells.size(); ++c) cells[c] = Cell(row, static_cast<int>(c));
  return cells;
}

}  // namespace tarnwick

#pragma once
// Rows of a record list, newest first. Rows live in a deque of compact rows, so putting a report
// at the top costs the same however long the list has grown. Reports that stream in are queued
// and put into the list together, at most every 50 ms: one insert and one repaint for a burst
// instead of one per report.
#include <QAbstractTableModel>
#include <QString>
#include <QTimer>
#include <deque>
#include <span>
#include <string>
#include <vector>

#include "export/record_snapshot.h"
#include "settings/setting_table.h"
#include "widgets/record_row.h"

namespace tarnwick {

struct RecordColumn {
  const char* title;             // UTF-8, marked for translation under "tarnwick::RecordList"
  int width;                     // pixels
  const char* widest = nullptr;  // the widest text it shows: the column is never narrower
};

class RecordListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // Whether a cell holds the core's words (see IsWords), for the delegate.
  static constexpr int kWordsRole = Qt::UserRole;
  // How long a queued report waits at most before it shows.
  static constexpr int kFlushIntervalMs = 50;

  RecordListModel(std::span<const RecordColumn> columns, Qt::Alignment alignment,
                  QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // A new first row, at once (after any queued ones). Missing cells stay empty; cells beyond the
  // last column are dropped. `words` marks the cells that are the core's words (see RecordRow).
  void InsertTop(const std::vector<std::string>& cells, std::uint32_t words = 0);
  // A new first row at the next flush, which the first queued row schedules.
  void Queue(const std::vector<std::string>& cells, std::uint32_t words = 0);
  // Puts every queued row into the list now, in one insert.
  void Flush();
  int QueuedCount() const { return static_cast<int>(queued_.size()); }
  // Drops every row, queued ones included.
  void Clear();
  // The most rows the list keeps: beyond it the oldest drop, so a list left running for weeks
  // stays within memory (the journal keeps every row).
  void SetRowLimit(std::size_t limit);
  std::size_t RowLimit() const { return limit_; }

  // Every row as it stands now, queued ones included, newest first, with the column titles as
  // headings: a copy that a worker thread may read while reports keep arriving.
  RecordSnapshot Snapshot() const;

  // Empty outside the list; as stored (the core's words in Chinese, as they are exported).
  QString Cell(int row, int column) const;
  std::vector<QString> Row(int row) const;
  // Whether the cell holds the core's words (shown translated) rather than a value.
  bool IsWords(int row, int column) const;
  int ColumnWidth(int column) const { return columns_[static_cast<std::size_t>(column)].width; }
  const char* WidestText(int column) const {
    return columns_[static_cast<std::size_t>(column)].widest;
  }

 signals:
  // Rows dropped off the end for the first time since the list was empty.
  void oldestRowsDropped(qulonglong limit);

 private:
  void DropBeyondLimit();

  std::vector<RecordColumn> columns_;
  Qt::Alignment alignment_;
  std::deque<RecordRow> rows_;
  std::vector<RecordRow> queued_;  // oldest first
  QTimer flushTimer_;
  std::size_t limit_;
  bool dropped_ = false;
};

}  // namespace tarnwick

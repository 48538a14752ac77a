#pragma once
// Rows of a record list, newest first. Rows live in a deque, so putting a report at the top
// costs the same however long the list has grown.
#include <QAbstractTableModel>
#include <QString>
#include <deque>
#include <span>
#include <string>
#include <vector>

#include "export/record_snapshot.h"

namespace tarnwick {

struct RecordColumn {
  const char* title;             // UTF-8
  int width;                     // pixels
  const char* widest = nullptr;  // the widest text it shows: the column is never narrower
};

class RecordListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  RecordListModel(std::span<const RecordColumn> columns, Qt::Alignment alignment,
                  QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // A new first row. Missing cells stay empty; cells beyond the last column are dropped.
  void InsertTop(const std::vector<std::string>& cells);
  void Clear();

  // Every row as it stands now, newest first, with the column titles as headings: a copy that
  // a worker thread may read while reports keep arriving.
  RecordSnapshot Snapshot() const;

  const std::vector<QString>& Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }
  int ColumnWidth(int column) const { return columns_[static_cast<std::size_t>(column)].width; }
  const char* WidestText(int column) const {
    return columns_[static_cast<std::size_t>(column)].widest;
  }

 private:
  std::vector<RecordColumn> columns_;
  Qt::Alignment alignment_;
  std::deque<std::vector<QString>> rows_;
};

}  // namespace tarnwick

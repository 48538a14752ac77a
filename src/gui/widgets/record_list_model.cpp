#include "widgets/record_list_model.h"

namespace tarnwick {

RecordListModel::RecordListModel(std::span<const RecordColumn> columns, Qt::Alignment alignment,
                                 QObject* parent)
    : QAbstractTableModel(parent),
      columns_(columns.begin(), columns.end()),
      alignment_(alignment) {}

int RecordListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RecordListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return rows_[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())];
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(alignment_ | Qt::AlignVCenter);
    default:
      return {};
  }
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromUtf8(columns_[static_cast<std::size_t>(section)].title);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(alignment_ | Qt::AlignVCenter);
    default:
      return {};
  }
}

void RecordListModel::InsertTop(const std::vector<std::string>& cells) {
  std::vector<QString> row(columns_.size());
  for (std::size_t i = 0; i < row.size() && i < cells.size(); ++i) {
    row[i] = QString::fromStdString(cells[i]);
  }
  beginInsertRows({}, 0, 0);
  rows_.push_front(std::move(row));
  endInsertRows();
}

void RecordListModel::Clear() {
  if (rows_.empty()) return;
  beginResetModel();
  rows_.clear();
  endResetModel();
}

RecordSnapshot RecordListModel::Snapshot() const {
  std::vector<std::string> headings;
  headings.reserve(columns_.size());
  for (const RecordColumn& column : columns_) headings.emplace_back(column.title);
  RecordSnapshot snapshot(std::move(headings), rows_.size());
  std::vector<std::string> utf8(columns_.size());
  std::vector<std::string_view> cells(columns_.size());
  for (const std::vector<QString>& row : rows_) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      utf8[c] = row[c].toStdString();
      cells[c] = utf8[c];
    }
    snapshot.AddRow(cells);
  }
  return snapshot;
}

}  // namespace tarnwick

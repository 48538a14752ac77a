#pragma once
// The monitor's lines: the newest `capacity` messages (older ones drop off the front), of which
// the rows are those the filter lets through. Lines arrive in batches, one model change per
// batch, so the view lays out once per batch however many messages it holds.
#include <QAbstractTableModel>
#include <cstdint>
#include <deque>
#include <vector>

#include "widgets/traffic_line.h"

namespace tarnwick {

class TrafficModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { kTime, kDirection, kHex, kWords, kColumnCount };
  static constexpr int kDefaultCapacity = 5000;

  explicit TrafficModel(int capacity = kDefaultCapacity, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  void Append(std::vector<TrafficLine> lines);
  void Clear();
  void SetFilter(TrafficFilter filter);
  [[nodiscard]] TrafficFilter Filter() const { return filter_; }

  [[nodiscard]] const TrafficLine& Line(int row) const;
  // Every line kept, shown or not.
  [[nodiscard]] int Kept() const { return static_cast<int>(lines_.size()); }
  [[nodiscard]] int Capacity() const { return capacity_; }

 private:
  void DropOldest(std::size_t count);

  int capacity_;
  TrafficFilter filter_ = TrafficFilter::All;
  std::deque<TrafficLine> lines_;
  std::uint64_t firstNumber_ = 0;   // number of lines_.front()
  std::deque<std::uint64_t> rows_;  // numbers of the lines the filter lets through
};

}  // namespace tarnwick

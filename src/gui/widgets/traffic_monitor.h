#pragma once
// The traffic monitor: every message in and out, one line each (time, 发/收, hex, meaning),
// with pause, clear, a filter and copy. Lines are collected as they come and handed to the
// view once per tick (50 ms), so a busy line costs the window one layout per tick, not one per
// message; the view keeps the newest TrafficModel::kDefaultCapacity lines.
#include <QWidget>
#include <vector>

#include "widgets/traffic_line.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QTimer;
class QTreeView;

namespace tarnwick {

class TrafficModel;

class TrafficMonitor : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kTickMs = 50;

  explicit TrafficMonitor(int capacity = 5000, QWidget* parent = nullptr);

  // One message; shown at the next tick.
  void Add(TrafficLine line);
  // Hands what came since the last tick to the view (nothing while paused). A timer calls it
  // kTickMs after a line comes, so an idle line costs no wake-ups; tests turn that off and
  // call it directly.
  void Tick();
  void SetAutoTick(bool on) { autoTick_ = on; }

  void SetPaused(bool paused);
  [[nodiscard]] bool Paused() const;
  void Clear();
  void SetFilter(TrafficFilter filter);
  // The selected lines, or every line shown when none is selected, one per text line.
  [[nodiscard]] QString CopyText() const;
  void Copy() const;

  [[nodiscard]] TrafficModel* Model() const { return model_; }
  [[nodiscard]] QTreeView* View() const { return view_; }
  [[nodiscard]] int Waiting() const { return static_cast<int>(pending_.size()); }

 private:
  TrafficModel* model_;
  QTreeView* view_;
  QPushButton* pause_;
  QComboBox* filter_;
  QTimer* timer_;
  std::vector<TrafficLine> pending_;
  int capacity_;
  bool autoTick_ = true;
};

}  // namespace tarnwick

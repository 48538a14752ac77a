#pragma once
// One port's tile in the several-ports station: the port's name, the step its station is at,
// the last verdict large enough to read from a metre away (合格 on green, 不合格 on red) with the
// unit's node address and the reason below, and the port's own counts. A port that stopped
// (lost, or refused to open) says why in red and keeps its last verdict.
#include <QFrame>
#include <QString>

#include "kind/kind_table.h"
#include "station/station_observer.h"

class QLabel;

namespace tarnwick {

inline constexpr char kTileCountsText[] =
    QT_TRANSLATE_NOOP("tarnwick::PortTile", "合格 %1    不合格 %2");
inline constexpr char kTileAddressText[] = QT_TRANSLATE_NOOP("tarnwick::PortTile", "节点地址 %1");

class PortTile : public QFrame {
  Q_OBJECT
 public:
  explicit PortTile(const QString& portName, QWidget* parent = nullptr);

  void SetKind(TerminalKind kind) { kind_ = kind; }
  void ShowStep(StationStep step);
  void ShowVerdict(const UnitVerdict& verdict);
  void ShowCounters(const StationCounters& counters);
  // The port stopped by itself: the reason stays shown until the next start.
  void ShowStopped(const QString& reason);
  // A new run begins: no verdict, no reason.
  void Reset();

  [[nodiscard]] bool Stopped() const { return stopped_; }
  QLabel* NameLabel() const { return name_; }
  QLabel* StepLabel() const { return step_; }
  QLabel* VerdictLabel() const { return verdict_; }
  QLabel* DetailLabel() const { return detail_; }
  QLabel* CountsLabel() const { return counts_; }

 private:
  void Paint(const QString& text, const QColor& colour);

  TerminalKind kind_ = TerminalKind::Th;
  bool stopped_ = false;
  QLabel* name_;
  QLabel* step_;
  QLabel* verdict_;
  QLabel* detail_;
  QLabel* counts_;
};

}  // namespace tarnwick

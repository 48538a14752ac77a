#pragma once
// The traffic monitor's window: a dock window that floats beside the main window (it can be
// docked under the pages), opened by the toolbar's "监视". It describes every message of
// the session as it passes, shown or not, so the journal gets every one and upgrade blocks are
// counted from the first.
#include <QDockWidget>
#include <QString>
#include <QTime>
#include <cstdint>
#include <functional>
#include <map>
#include <span>

#include "monitor/traffic_describer.h"
#include "widgets/traffic_line.h"

namespace tarnwick {

class Session;
class TrafficMonitor;

class TrafficDock : public QDockWidget {
  Q_OBJECT
 public:
  using Clock = std::function<QTime()>;

  explicit TrafficDock(Session& session, QWidget* parent = nullptr);

  // Shows the monitor (floating beside the main window the first time) and brings it forward.
  void Reveal();

  void SetClock(Clock clock) { clock_ = std::move(clock); }
  [[nodiscard]] TrafficMonitor* Monitor() const { return monitor_; }

  // A message of one of the several-ports station's ports: its meaning begins with the port.
  void AddFromPort(const QString& port, TrafficDirection direction,
                   std::span<const std::uint8_t> bytes);

  // "发 <hex> | <meaning>": a line of the journal.
  [[nodiscard]] static QString JournalText(const TrafficLine& line);

 signals:
  void described(const tarnwick::TrafficLine& line);

 private:
  void OnTraffic(TrafficDirection direction, std::span<const std::uint8_t> bytes);
  void Add(TrafficDescriber& describer, const QString& prefix, TrafficDirection direction,
           std::span<const std::uint8_t> bytes);

  TrafficMonitor* monitor_;
  TrafficDescriber describer_;
  // Each port's own, so that one port's upgrade blocks are not counted with another's.
  std::map<QString, TrafficDescriber> portDescribers_;
  Clock clock_ = [] { return QTime::currentTime(); };
  bool placed_ = false;
};

}  // namespace tarnwick

#include "traffic_dock.h"

#include "session.h"
#include "widgets/core_text.h"
#include "widgets/traffic_monitor.h"
#include "window_placement.h"

namespace tarnwick {

TrafficDock::TrafficDock(Session& session, QWidget* parent)
    : QDockWidget(tr("通信监视"), parent), monitor_(new TrafficMonitor(5000, this)) {
  setObjectName("trafficDock");
  setWidget(monitor_);
  setAllowedAreas(Qt::BottomDockWidgetArea);
  setFloating(true);
  hide();
  connect(&session, &Session::traffic, this, &TrafficDock::OnTraffic);
}

void TrafficDock::Reveal() {
  const bool first = !placed_;
  // Over the lower part of the main window, where both can be seen at once; on a small screen
  // moved in (and made smaller) until the whole window is on it.
  QRect wanted(pos(), QSize(920, 440));
  QWidget* owner = parentWidget();
  if (owner) {
    wanted.moveTopLeft(owner->geometry().topLeft() +
                       QPoint(owner->width() / 4, owner->height() / 3));
  }
  if (first) {
    placed_ = true;
    PlaceOnScreen(this, wanted, owner);
  }
  show();
  // Placed again once shown, with the frame it really got in place of the estimate.
  if (first) PlaceOnScreen(this, wanted, owner);
  raise();
  activateWindow();
}

QString TrafficDock::JournalText(const TrafficLine& line) {
  // The journal's words stay the same whatever the interface's language.
  const char* direction = line.direction == TrafficDirection::ToTerminal ? "发" : "收";
  return QString::fromUtf8(direction) + ' ' + line.hex + " | " + line.words;
}

void TrafficDock::OnTraffic(TrafficDirection direction, std::span<const std::uint8_t> bytes) {
  Add(describer_, QString(), direction, bytes);
}

void TrafficDock::AddFromPort(const QString& port, TrafficDirection direction,
                              std::span<const std::uint8_t> bytes) {
  Add(portDescribers_[port], QStringLiteral("[%1] ").arg(port), direction, bytes);
}

void TrafficDock::Add(TrafficDescriber& describer, const QString& prefix,
                      TrafficDirection direction, std::span<const std::uint8_t> bytes) {
  const TrafficDescription d = describer.Describe(direction, bytes);
  TrafficLine line{
      clock_().toString("hh:mm:ss.zzz"),        direction, d.kind, QString::fromStdString(d.hex),
      prefix + QString::fromStdString(d.words), QString()};
  // Empty shown words stand for the words themselves.
  const QString shown = CoreText(d.phrases);
  if (!shown.isEmpty()) line.shown = prefix + shown;
  emit described(line);
  monitor_->Add(std::move(line));
}

}  // namespace tarnwick

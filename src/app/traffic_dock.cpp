#include "traffic_dock.h"

#include "session.h"
#include "widgets/core_text.h"
#include "widgets/traffic_monitor.h"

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
  if (!placed_) {
    placed_ = true;
    resize(920, 440);
    if (QWidget* owner = parentWidget()) {
      // Over the lower part of the main window, where both can be seen at once.
      move(owner->geometry().topLeft() + QPoint(owner->width() / 4, owner->height() / 3));
    }
  }
  show();
  raise();
  activateWindow();
}

QString TrafficDock::JournalText(const TrafficLine& line) {
  // The journal's words stay the same whatever the interface's language.
  const char* direction = line.direction == TrafficDirection::ToTerminal ? "发" : "收";
  return QString::fromUtf8(direction) + ' ' + line.hex + " | " + line.words;
}

void TrafficDock::OnTraffic(TrafficDirection direction, std::span<const std::uint8_t> bytes) {
  const TrafficDescription d = describer_.Describe(direction, bytes);
  TrafficLine line{
      clock_().toString("hh:mm:ss.zzz"), direction,          d.kind, QString::fromStdString(d.hex),
      QString::fromStdString(d.words),   CoreText(d.phrases)};
  emit described(line);
  monitor_->Add(std::move(line));
}

}  // namespace tarnwick

/*
 * Builds the display text of one traffic line and decides which kinds of message a filter admits.
 * The table model fills its cells and picks its rows with these functions, and the monitor's copy
 * joins the same texts.
 */
#include "widgets/traffic_line.h"

#include <QCoreApplication>

namespace tarnwick {

QString DirectionText(TrafficDirection direction) {
  return direction == TrafficDirection::ToTerminal
             ? QCoreApplication::translate("TrafficMonitor", "发")
             : QCoreApplication::translate("TrafficMonitor", "收");
}

QString TrafficLineText(const TrafficLine& line) {
  return line.time + ' ' + DirectionText(line.direction) + ' ' + line.hex + "  " + ShownWords(line);
}

// An empty translation falls back to the journal's words, so the meaning column and copied text
// agree.
QString ShownWords(const TrafficLine& line) {
  return line.shown.isEmpty() ? line.words : line.shown;
}

bool Passes(TrafficFilter filter, TrafficKind kind) {
  switch (filter) {
    case TrafficFilter::All:
      return true;
    case TrafficFilter::Reports:
      return kind == TrafficKind::Report;
    // A reply is read with the command that asked for it.
    case TrafficFilter::Replies:
      return kind == TrafficKind::Reply || kind == TrafficKind::Command;
    case TrafficFilter::Upgrade:
      return kind == TrafficKind::Upgrade;
    case TrafficFilter::Errors:
      return kind == TrafficKind::Error;
  }
  // Reached only by a value outside the enumerators; such a filter hides nothing.
  return true;
}

}  // namespace tarnwick

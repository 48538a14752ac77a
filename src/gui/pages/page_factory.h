#pragma once
// The page of each kind of terminal: the one place that knows which page class shows which kind,
// so the view builds its pages from the kind table alone.
#include "kind/terminal_kind.h"
#include "link/command_sink.h"

class QWidget;

namespace tarnwick {

class SensorPage;

// A new page for `kind`, sending through `sink` (which must outlive it).
[[nodiscard]] SensorPage* NewSensorPage(TerminalKind kind, CommandSink& sink, QWidget* parent);

}  // namespace tarnwick

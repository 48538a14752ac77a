/*
 * Maps a terminal kind to a newly created page, owned by the given parent or, if that is null, by
 * the caller.
 */
#include "pages/page_factory.h"

#include "pages/angle_page.h"
#include "pages/humidity_page.h"
#include "pages/level_page.h"
#include "pages/smoke_page.h"
#include "pages/vibration_page.h"

namespace tarnwick {

SensorPage* NewSensorPage(TerminalKind kind, CommandSink& sink, QWidget* parent) {
  switch (kind) {
    case TerminalKind::Th:
      return new HumidityPage(sink, parent);
    case TerminalKind::Smoke:
      return new SmokePage(sink, parent);
    case TerminalKind::Angle:
      return new AnglePage(sink, parent);
    case TerminalKind::Level:
      return new LevelPage(sink, parent);
    case TerminalKind::Vibration:
      return new VibrationPage(sink, parent);
  }
  // Reached only for a value that matches none of the cases, so callers should expect null then.
  return nullptr;
}

}  // namespace tarnwick

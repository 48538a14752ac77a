/*
 * Reveals the traffic monitor at once, then, given a demo terminal, waits for its ready signal to
 * open the port, go to the humidity page and click two of its buttons on timers.
 */
#include "monitor_demo.h"

#include <QPushButton>
#include <QTimer>

#include "demo_terminal.h"
#include "main_view.h"
#include "main_window.h"
#include "pages/sensor_page.h"
#include "pages/control_ids.h"
#include "session.h"
#include "traffic_dock.h"

namespace tarnwick {
namespace {

constexpr int kStepMs = 1500;

void Press(MainView& view, int id) {
  SensorPage* page = view.SensorPageAt(Page::Humidity);
  // Buttons are found by object name, the decimal form of the id; a missing page or button means
  // no click.
  if (auto* button = page ? page->findChild<QPushButton*>(QString::number(id)) : nullptr) {
    button->click();
  }
}

}  // namespace

void ShowMonitor(MainWindow& window, DemoTerminal* demo) {
  window.Traffic()->Reveal();
  if (!demo) return;
  MainView& view = *window.View();
  QObject::connect(demo, &DemoTerminal::ready, &view, [&view] {
    if (view.TheSession().Open(DemoTerminal::kComNumber, 9600, Parity::None) != SerialStatus::Ok) {
      return;
    }
    view.OnSensorPage(Page::Humidity);
    QTimer::singleShot(kStepMs, &view, [&view] { Press(view, humidity_ids::kRead); });
    // Both timers start together, so this one fires at 2 * 1500 = 3000 ms, one step after the
    // read.
    QTimer::singleShot(2 * kStepMs, &view, [&view] { Press(view, humidity_ids::kPowerTest); });
  });
}

}  // namespace tarnwick

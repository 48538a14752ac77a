// The view's side of a received frame: what the decoder needs to know, and what it asked for.
#include <QDateTime>

#include "app/dialg_log.h"
#include "app/tarnwick_view.h"
#include "app/the_port.h"
#include "decode/control_ids.h"
#include "decode/decoder.h"
#include "pages/widgets/sensor_page.h"
#include "upgrade/widgets/dialog_fota.h"

namespace {

// Date and time come from one reading of the clock, so they cannot fall on different sides of
// midnight.
tarnwick::LocalTime Now() {
  const QDateTime now = QDateTime::currentDateTime();
  const QDate d = now.date();
  const QTime t = now.time();
  return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()};
}

// Merges the lambdas' call operators into one overload set, from which std::visit picks by the
// effect's type. An effect type that no lambda accepts is a compile error.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
// Lets Overloaded{...} deduce its bases from the lambdas, whose types cannot be written out.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

// Gathers the context once, decodes, then applies the effects in the order the decoder gave them.
// A SwitchPage among them does not alter the visiblePage the frame was decoded with.
void CTarnwickView::OnFrame(std::span<const std::uint8_t> frame, tarnwick::FrameHeader header) {
  // Any frame ends a pending timed page change.
  handshake_.Disarm();

  // Not tested for null: the humidity page is created in the constructor and lives as long as the
  // view.
  const tarnwick::SensorPage* humidity = SensorPageAt(tarnwick::Page::Humidity);
  tarnwick::DecodeContext context;
  context.visiblePage = static_cast<tarnwick::Page>(ShownPage());
  context.addOneChecked = humidity->IsChecked(tarnwick::humidity_ids::kAddOne);
  context.humidityNodeAddress =
      humidity->ControlText(tarnwick::humidity_ids::kNodeAddress).toStdString();
  context.portOpen = tarnwick::ThePort().IsOpen();
  context.now = Now();

  for (const tarnwick::Effect& effect : tarnwick::DecodeFrame(frame, header, context))
    Apply(effect);
}

void CTarnwickView::Apply(const tarnwick::Effect& effect) {
  namespace fx = tarnwick::effect;
  std::visit(
      Overloaded{
          [this](const fx::InsertRow& e) {
            // An effect aimed at a page without a SensorPage, such as the log page, is dropped;
            // the control effects below do the same.
            if (auto* page = SensorPageAt(e.page)) page->InsertRecord(e.cells);
          },
          [this](const fx::SetText& e) {
            if (auto* page = SensorPageAt(e.page)) {
              page->SetControlText(e.control, QString::fromStdString(e.text));
            }
          },
          [this](const fx::SelectCombo& e) {
            if (auto* page = SensorPageAt(e.page)) page->SelectComboEntry(e.control, e.index);
          },
          [this](const fx::SetIp& e) {
            if (auto* page = SensorPageAt(e.page)) page->SetIpAddress(e.control, e.fields);
          },
          [this](const fx::SetCheck& e) {
            if (auto* page = SensorPageAt(e.page)) page->SetChecked(e.control, e.checked);
          },
          [this](const fx::LogLine& e) { Log(e.colour, QString::fromStdString(e.text)); },
          [this](const fx::SwitchPage& e) { SwitchPage(static_cast<int>(e.page)); },
          [this](const fx::SetStatus& e) { emit statusText(QString::fromStdString(e.text)); },
          [](const fx::WriteBytes& e) {
            // The port is looked at again here, when the effect is applied; if it is closed the
            // bytes are dropped, not queued.
            tarnwick::QZSerial& port = tarnwick::ThePort();
            if (port.IsOpen()) (void)port.Write(e.bytes);
          },
          [this](const fx::OpenSerialUpgrade&) { ShowSerialUpgrade(); },
      },
      effect);
}

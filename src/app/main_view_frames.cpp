// The view's side of a received frame: what the decoder needs to know, and what it asked for.
#include <QDateTime>

#include "decode/decoder.h"
#include "dialogs/firmware_dialog.h"
#include "dialogs/serial_upgrade_dialog.h"
#include "kind/kind_table.h"
#include "log_page.h"
#include "main_view.h"
#include "pages/level_page.h"
#include "pages/sensor_page.h"
#include "protocol/control_ids.h"
#include "protocol/frame_types.h"
#include "session.h"
#include "station_runner.h"
#include "widgets/core_text.h"

namespace tarnwick {
namespace {

LocalTime Now() {
  const QDateTime now = QDateTime::currentDateTime();
  const QDate d = now.date();
  const QTime t = now.time();
  return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()};
}

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

void MainView::OnFrame(std::span<const std::uint8_t> frame, FrameHeader header) {
  // The answers to the production station's own commands are its alone: the pages would
  // otherwise log every poll and show each unit's read-back.
  if (station_ && station_->OnFrame(frame, header)) return;
  // The version replies to the kind search's own asks are its alone: the decoder would show
  // their page and log a connection nobody asked for.
  if (kindSearch_ && kindSearch_->OnFrame(header.type, header.code)) {
    EndKindSearch();
    return;
  }
  // A prompt answer to the connect probe arrives before the timed page change: its version
  // belongs to the page that was asked for, not to the one still on show.
  const KindInfo* probed = FindKindByFrameType(header.type);
  const bool probeAnswer =
      handshake_.Armed() && header.code == frame_code::kReadVersion && probed && probed->probes;
  const int requested = handshake_.Requested();
  // Any frame ends a pending timed page change.
  handshake_.Disarm();
  // The reply of the same type and code answers the command a page awaits.
  (void)request_.Answer(header.type, header.code);

  const SensorPage* humidity = SensorPageAt(Page::Humidity);
  DecodeContext context;
  context.visiblePage = static_cast<Page>(probeAnswer ? requested : ShownPage());
  context.addOneChecked = humidity->IsChecked(humidity_ids::kAddOne);
  context.humidityNodeAddress = humidity->ControlText(humidity_ids::kNodeAddress).toStdString();
  context.portOpen = session_.IsOpen();
  context.now = Now();

  for (const Effect& effect : DecodeFrame(frame, header, context)) Apply(effect);
  // A report of another kind has named the terminal (its row is in its page by now).
  EndKindSearch();
}

void MainView::Apply(const Effect& effect) {
  namespace fx = effect;
  std::visit(Overloaded{
                 [this](const fx::InsertRow& e) {
                   if (auto* page = SensorPageAt(e.page)) page->InsertRecord(e.cells, e.words);
                   emit recordRow(e.page, e.cells);
                 },
                 [this](const fx::SettingValues& e) {
                   if (auto* page = SensorPageAt(e.page)) page->ShowValues(e.side, e.values);
                 },
                 [this](const fx::ShowVersion& e) {
                   if (auto* page = SensorPageAt(e.page)) {
                     page->ShowVersion(e.side, QString::fromStdString(e.text));
                   }
                 },
                 [this](const fx::ShowSignal& e) {
                   if (auto* page = SensorPageAt(e.page))
                     page->ShowSignal(QString::fromStdString(e.text));
                 },
                 [this](const fx::LogLine& e) { Log(e.severity, LogText::FromCore(e.text)); },
                 [this](const fx::SwitchPage& e) { SwitchPage(static_cast<int>(e.page)); },
                 [this](const fx::SetStatus& e) {
                   emit statusText(CoreText(e.text));
                   if (e.text == CoreMessage{kSuccessful}) emit errorsOutdated();
                 },
                 [this](const fx::WriteBytes& e) {
                   if (session_.IsOpen()) (void)session_.Write(e.bytes);
                 },
                 [this](const fx::OpenSerialUpgrade&) { ShowSerialUpgrade(); },
             },
             effect);
}

// A reply is taken only by a dialog on show; one for a hidden dialog is dropped.
void MainView::OnSerialUpgradeReply(std::span<const std::uint8_t> message, std::uint8_t code) {
  if (fota_ && fota_->isVisible()) fota_->OnReply(message, code);
}

void MainView::OnNbUpgradeReply(std::span<const std::uint8_t> message, std::uint8_t code) {
  for (const SensorPage* page : pages_) {
    if (InfoOf(page->Kind()).upgrade != UpgradeRoute::Nb) continue;
    FirmwareDialog* own = page->OwnUpgrade();
    if (own && own->isVisible()) own->OnReply(message, code);
  }
}

}  // namespace tarnwick

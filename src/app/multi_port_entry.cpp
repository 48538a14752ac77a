/*
 * Gives sensor pages a menu action that leads to one shared window and station, built on the first
 * opening and reused for whichever page asks next. A reply timeout or results server set before
 * that waits in a field; once the station exists, the setters also pass it straight on.
 */
#include "multi_port_entry.h"

#include <QAction>

#include "pages/sensor_page.h"
#include "port_station.h"
#include "session.h"
#include "widgets/multi_port_window.h"
#include "window_placement.h"

namespace tarnwick {

MultiPortEntry::MultiPortEntry(Session& session, QWidget* owner)
    : QObject(owner), session_(session), owner_(owner) {}

void MultiPortEntry::AddTo(SensorPage* page) {
  auto* action = new QAction(tr(kMultiPortActionText), page);
  connect(action, &QAction::triggered, this, [this, page] { Open(page); });
  page->addAction(action);
}

void MultiPortEntry::SetReplyTimeout(std::chrono::milliseconds limit) {
  replyTimeout_ = limit;
  if (station_) station_->SetReplyTimeout(limit);
}

void MultiPortEntry::SetResultsServer(std::string connection) {
  server_ = std::move(connection);
  if (station_) station_->SetResultsServer(server_);
}

void MultiPortEntry::Open(SensorPage* page) {
  const bool first = window_ == nullptr;
  if (first) {
    window_ = new MultiPortWindow(owner_);
    station_ = new PortStation(*window_, this);
    // Zero, the initial value, leaves the station with its own limit.
    if (replyTimeout_.count() > 0) station_->SetReplyTimeout(replyTimeout_);
    station_->SetResultsServer(server_);
    connect(station_, &PortStation::logLine, this, &MultiPortEntry::logLine);
    connect(station_, &PortStation::traffic, this, &MultiPortEntry::traffic);
    connect(station_, &PortStation::unitPassed, this, &MultiPortEntry::unitPassed);
  }
  // Read again at each opening, so a speed changed in between counts, but a run in progress keeps
  // the settings it has.
  if (!station_->Running()) {
    station_->SetLineSettings(session_.Port().Speed(), session_.Port().LineParity());
  }
  station_->ShowFor(page->Profiles()->Kind());
  // Only once: a later opening does not move the window back to the centre.
  if (first) CentreOnScreen(window_);
  window_->showNormal();
  window_->raise();
  window_->activateWindow();
}

}  // namespace tarnwick

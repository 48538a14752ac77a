/*
 * Runs one station on one port. Frames from the session go to the station, whose observer
 * callbacks come back here and leave as signals, with log lines gaining the port's name on the
 * way. Start opens the session before it starts the station; if either fails, the reason is logged
 * first and then emitted with stopped. The station works on a session that is a child object, so
 * the session is deleted only after the members, station included, are gone.
 */
#include "port_line.h"

#include "link/com_names.h"
#include "port_scan.h"
#include "session.h"
#include "station_runner.h"
#include "widgets/core_text.h"

namespace tarnwick {

PortLine::PortLine(int com, ResultsStore& store, QObject* parent)
    : QObject(parent),
      com_(com),
      name_(QString::fromStdString(ComName(com))),
      session_(new Session(this)),
      station_(*session_, store, *this) {
  // The session's tick drives the station's clock; the second function tells it whether the
  // station is running.
  session_->SetTickStep([this] { station_.Tick(session_->Now()); },
                        [this] { return station_.Running(); });
  // The station takes every frame: nothing else listens on this port.
  connect(session_, &Session::frameReceived, this,
          [this](std::span<const std::uint8_t> frame, FrameHeader header) {
            station_.OnFrame(frame, header);
          });
  connect(session_, &Session::portVanished, this, &PortLine::OnPortVanished);
  connect(session_, &Session::logLine, this,
          [this](LogSeverity severity, const QString& text, const QString& source) {
            Log(severity, LogText{text, source});
          });
  connect(session_, &Session::traffic, this,
          [this](TrafficDirection direction, std::span<const std::uint8_t> bytes) {
            emit traffic(name_, direction, bytes);
          });
}

PortLine::~PortLine() {
  // The session goes with this object; its tick must not reach a station that is gone.
  session_->SetTickStep({}, {});
}

bool PortLine::Start(int speed, Parity parity, const StationPlan& plan, UnitNumbering& numbering) {
  if (station_.Running()) return false;
  // A session that is already open is used as it is; speed and parity matter only for an open made
  // here.
  if (!session_->IsOpen()) {
    const SerialStatus status = session_->Open(com_, speed, parity);
    if (status != SerialStatus::Ok) {
      const LogText why =
          OpenFailureLog(status, com_, QString::fromStdString(ComDeviceTarget(com_)),
                         QString::fromStdString(session_->Port().LastErrorText()));
      Log(LogSeverity::Error, why);
      emit stopped(why.shown);
      return false;
    }
  }
  station_.ShareNumbering(&numbering);
  // A copy, as the caller's plan is const; only the port name is changed.
  StationPlan ours = plan;
  ours.port = name_.toStdString();
  const auto begun = station_.Start(std::move(ours));
  if (!begun.ok()) {
    const QString why = CoreText(begun.error().message);
    Log(LogSeverity::Error, QStringLiteral(">") + LogText::FromCore(begun.error().message));
    // The port is not left open for a station that did not start.
    session_->Close();
    emit stopped(why);
    return false;
  }
  session_->Nudge();
  return true;
}

void PortLine::Stop() {
  station_.Stop();
  session_->Close();
}

void PortLine::Log(LogSeverity severity, const LogText& text) {
  // The name is added to the whole LogText, so the shown text and its source both carry it.
  const LogText named = QStringLiteral("[%1] ").arg(name_) + text;
  emit logLine(severity, named.shown, named.source);
}

void PortLine::OnStep(StationStep step) {
  emit stepChanged(step);
}

void PortLine::OnVerdict(const UnitVerdict& verdict) {
  const bool pass = verdict.verdict == Verdict::Pass;
  LogText line = LogText::Translated("tarnwick::StationRunner", kStationUnitLog)
                     .arg(QString::fromStdString(verdict.nodeAddress),
                          LogText::FromCore(std::string(VerdictText(verdict.verdict))));
  if (!pass) line = line + LogText::Same(QStringLiteral(",")) + LogText::FromCore(verdict.reason);
  Log(pass ? LogSeverity::Normal : LogSeverity::Error, line);
  // The parameter hides the signal of the same name, hence this->.
  emit this->verdict(verdict);
}

void PortLine::OnCounters(const StationCounters& counters) {
  emit countersChanged(counters);
}

void PortLine::OnHalted(const CoreMessage& reason) {
  Log(LogSeverity::Error, QStringLiteral(">") + LogText::FromCore(reason));
  emit stopped(CoreText(reason));
}

void PortLine::OnPortVanished() {
  // This port's run is over: its unit in progress fails, and the station stops. No wait for
  // the adapter to come back: the technician starts the port again once it is seen to.
  station_.OnPortLost();
  // Queued so that the session is not closed inside its own portVanished emission; with session_
  // as context, the call is dropped if the session is deleted first.
  QMetaObject::invokeMethod(
      session_, [session = session_] { session->Close(); }, Qt::QueuedConnection);
}

}  // namespace tarnwick

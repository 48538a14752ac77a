#pragma once
// One port of the several-ports station: a session of its own (port, framing, tick), a station
// of its own recording into the shared results store (each unit with the port's name), and what
// it does as signals for its tile, the log and the traffic monitor, each naming the port. A port
// that is lost or refuses to open stops alone; the others go on.
#include <QObject>
#include <QString>
#include <span>

#include "decode/effects.h"
#include "link/serial_port.h"
#include "monitor/traffic_describer.h"
#include "station/station.h"
#include "station/station_observer.h"
#include "widgets/log_text.h"

namespace tarnwick {

class Session;
class UnitNumbering;

class PortLine : public QObject, private StationObserver {
  Q_OBJECT
 public:
  PortLine(int com, ResultsStore& store, QObject* parent = nullptr);
  ~PortLine() override;

  [[nodiscard]] int Com() const { return com_; }
  [[nodiscard]] const QString& Name() const { return name_; }
  [[nodiscard]] Session& TheSession() { return *session_; }
  [[nodiscard]] const Station& TheStation() const { return station_; }
  [[nodiscard]] bool Running() const { return station_.Running(); }
  // Counting addresses from the shared results server (see AddressSource); taken at Start.
  void SetAddressSource(AddressSource* source) { station_.SetAddressSource(source); }

  // Opens the port (if it is not open) and starts the station with units numbered by the
  // shared `numbering`. False when either failed; `stopped` has said why.
  bool Start(int speed, Parity parity, const StationPlan& plan, UnitNumbering& numbering);
  // Ends the run and closes the port.
  void Stop();

 signals:
  void stepChanged(tarnwick::StationStep step);
  void verdict(const tarnwick::UnitVerdict& verdict);
  void countersChanged(const tarnwick::StationCounters& counters);
  // The port stopped by itself (lost, results failed, list used up) or did not start.
  void stopped(const QString& reason);
  // A line for the log page and the journal, the port named in front.
  void logLine(tarnwick::LogSeverity severity, const QString& text, const QString& source);
  // Each message in and out, for the traffic monitor (valid during the emission only).
  void traffic(const QString& port, tarnwick::TrafficDirection direction,
               std::span<const std::uint8_t> bytes);

 private:
  void Log(LogSeverity severity, const LogText& text);
  void OnStep(StationStep step) override;
  void OnVerdict(const UnitVerdict& verdict) override;
  void OnCounters(const StationCounters& counters) override;
  void OnHalted(const CoreMessage& reason) override;
  void OnPortVanished();

  int com_;
  QString name_;
  Session* session_;
  Station station_;
};

}  // namespace tarnwick

#pragma once
// The session with one terminal: the device link (port and framing), the 10 ms tick that
// drives the framing, the doorbell that lets the tick sleep while the line is quiet, and the
// watch that brings "the port went away" (or "the line takes nothing") to the UI thread. Pages
// and dialogs get it as the CommandSink they send through; the view listens to what it
// receives. Sending only queues the bytes, so a stuck line never holds up the window.
//
// Every signal is emitted on the UI thread from inside Tick() (or the vanished watch, or the
// wait for the port to come back); the spans are only valid during the emission, so connect
// directly, never queued.
#include <QObject>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "decode/effects.h"
#include "link/device_link.h"
#include "link/receive_doorbell.h"
#include "monitor/traffic_describer.h"
#include "ports/hotplug_source.h"
#include "ports/reconnect.h"
#include "widgets/log_text.h"

class QTimer;

namespace tarnwick {

class PlugLookout;
class PortWatch;
class TickPacer;

class Session : public QObject, public CommandSink {
  Q_OBJECT
 public:
  static constexpr int kTickMs = 10;
  // The owner's monotonic clock for reply deadlines and the framing's silence; steady_clock
  // unless a test injects one. The receive thread reads it too: inject it before the port
  // opens, and make it safe to read from another thread.
  using Clock = std::function<std::chrono::milliseconds()>;

  explicit Session(QObject* parent = nullptr);
  ~Session() override;

  // A vanished USB adapter is looked for on each plug event; where none come (no udev here)
  // and for other devices (a pseudo-terminal) every kSlowLookMs; always on a worker. A device
  // that was back but did not open is looked at again after kRetryLookMs. The wait ends after
  // kReconnectGiveUpMs.
  static constexpr int kSlowLookMs = 1000;
  static constexpr int kRetryLookMs = 500;
  static constexpr int kReconnectGiveUpMs = 60000;
  // What stands behind COMn now (nothing when no device does); the system's by default. It
  // runs on the worker that waits for the port, so it must be safe to call from there.
  using Identify = std::function<std::optional<PortIdentity>(int n)>;
  // The plug news a wait follows, made when the wait begins: the system's udev monitor by
  // default; null for none.
  using MakeHotplug = std::function<std::unique_ptr<HotplugSource>()>;

  [[nodiscard]] SerialStatus Open(int n, int speed, Parity parity);
  // Also ends a wait for a vanished port.
  void Close();

  // One look for the vanished port's adapter, on the caller's thread; for tests that drive
  // the wait by hand (the worker's looks come to the same place).
  void ReconnectTick();
  void SetIdentify(Identify identify) { identify_ = std::move(identify); }
  void SetHotplug(MakeHotplug make) { makeHotplug_ = std::move(make); }
  // Whether a vanished port is being waited for.
  [[nodiscard]] bool AwaitingReconnect() const { return reconnect_.Waiting(); }

  [[nodiscard]] bool IsOpen() const override { return link_.IsOpen(); }
  // The COM number last opened; 0 before any.
  [[nodiscard]] int PortNumber() const { return portNumber_; }
  using CommandSink::Send;
  [[nodiscard]] SendResult Send(std::uint8_t type, std::uint8_t code,
                                std::optional<std::span<const std::uint8_t>> payload) override;
  [[nodiscard]] SerialStatus Write(std::span<const std::uint8_t> bytes) override;

  // Work of the owner that shares the tick and runs before the framing step (the view's
  // timed page change), and whether it is pending, so the ticks keep running meanwhile.
  void SetTickStep(std::function<void()> step, std::function<bool()> pending);

  // One 10 ms tick: the owner's step, then the framing step. The pacer calls it; tests call it
  // directly after Pacer().Stop().
  void Tick();
  // Something to count has begun (a command went out); make sure the ticks run.
  void Nudge();

  void SetClock(Clock clock);
  [[nodiscard]] std::chrono::milliseconds Now() const;

  SerialPort& Port() { return link_.Port(); }
  const SerialPort& Port() const { return link_.Port(); }
  ReceiveFraming& Framing() { return link_.Framing(); }
  TickPacer& Pacer() const { return *pacer_; }

 signals:
  // A closed message that passed the frame check.
  void frameReceived(std::span<const std::uint8_t> frame, tarnwick::FrameHeader header);
  // Messages shaped like the replies of the two upgrade receivers (5E..0A, FA..0D).
  void serialUpgradeReply(std::span<const std::uint8_t> message, std::uint8_t code);
  void nbUpgradeReply(std::span<const std::uint8_t> message, std::uint8_t code);
  // The open port's device went away, or its line took nothing for the stuck limit; the port
  // is closed by now.
  void portVanished(int portNumber);
  // The same adapter came back and the port is open again with the settings it had.
  void portReconnected(int portNumber);
  // `text` as the window shows it, `source` its Chinese (what the journal keeps).
  void logLine(tarnwick::LogSeverity severity, const QString& text, const QString& source);
  // Every message that went out (command frames as written, upgrade packets, raw bytes) and
  // every message received, before it is routed: the traffic monitor and the journal.
  void traffic(tarnwick::TrafficDirection direction, std::span<const std::uint8_t> bytes);

 private:
  // The framing step alone: on a tick, on a ring of the doorbell, and when a message is due to
  // close by quiet between two ticks.
  void StepFraming();
  // Emits logLine with the line as shown and its Chinese source.
  void Log(LogSeverity severity, const LogText& text);
  void OnPortVanished(PortLoss why);
  // The wait for a vanished port: its worker, the give-up timer, and where their news lands.
  void StartWait();
  void StopWait();
  void Look(const std::optional<PortIdentity>& present);
  void OnGiveUpDue();

  ReceiveDoorbell doorbell_;
  DeviceLink link_;
  FrameReceivers receivers_;
  std::function<void()> step_;
  std::function<bool()> stepPending_;
  Clock clock_;
  TickPacer* pacer_;
  PortWatch* watch_;
  Reconnect reconnect_{std::chrono::milliseconds(kReconnectGiveUpMs)};
  std::unique_ptr<PlugLookout> lookout_;
  int waitRound_ = 0;  // a look from an earlier wait is stale
  QTimer* giveUpTimer_;
  QTimer* closeTimer_;
  Identify identify_;
  MakeHotplug makeHotplug_;
  int speed_ = 9600;
  int portNumber_ = 0;
  Parity parity_ = Parity::None;
};

}  // namespace tarnwick

#pragma once
// One terminal of a gang upgrade: a session of its own on its port, the transfer its kind
// takes (serial or NB) over its own copy of the image, and its verdict. On the serial route it
// first asks "NB FOTA" and waits for the terminal to agree, as a press of that button does on
// the smoke page. Everything it does stays on its own port: a silent, refusing or vanished
// terminal ends only its own transfer.
#include <QObject>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "kind/kind_table.h"
#include "link/serial_port.h"
#include "monitor/traffic_describer.h"
#include "session.h"
#include "upgrade/file_image_source.h"
#include "upgrade/firmware_upgrade.h"

namespace tarnwick {

inline constexpr char kGangNoFotaAnswerText[] =
    QT_TRANSLATE_NOOP("tarnwick::GangUpgradePort", "终端没有应答“NB FOTA”，未进入升级模式");
inline constexpr char kGangRefusedFotaText[] =
    QT_TRANSLATE_NOOP("tarnwick::GangUpgradePort", "终端未进入升级模式");
inline constexpr char kGangStoppedText[] =
    QT_TRANSLATE_NOOP("tarnwick::GangUpgradePort", "升级已停止");

class GangUpgradePort : public QObject {
  Q_OBJECT
 public:
  struct Settings {
    int speed = 9600;
    Parity parity = Parity::None;
    std::chrono::milliseconds replyTimeout = FirmwareUpgrade::kDefaultReplyTimeout;
    std::chrono::milliseconds askTimeout{SpecOf(Setting::LinkReplyTimeout).fallback};
    bool checkFinalResult = SpecOf(Setting::CheckFinalResult).fallback != 0;
  };

  GangUpgradePort(int com, TerminalKind kind, const Settings& settings, QObject* parent = nullptr);
  ~GangUpgradePort() override;

  // Opens the port and sends `path` (native encoding); the verdict comes with finished().
  void Start(const std::string& path);
  // "停止": ends this port's transfer where it stands.
  void Stop();

  [[nodiscard]] int Com() const { return com_; }
  [[nodiscard]] bool Running() const { return running_; }
  [[nodiscard]] bool Passed() const { return passed_; }
  // What the last step said: the terminal's verdict, why it stopped, or empty.
  [[nodiscard]] const QString& Verdict() const { return verdict_; }
  [[nodiscard]] int ProgressPosition() const { return upgrade_->ProgressPosition(); }
  [[nodiscard]] int ProgressMaximum() const { return upgrade_->ProgressMaximum(); }
  [[nodiscard]] Session& PortSession() { return session_; }

 signals:
  // Progress or verdict changed.
  void changed();
  // The transfer has ended, passed or not.
  void finished();
  // `text` as the window shows it, `source` its Chinese (what the journal keeps).
  void logLine(tarnwick::LogSeverity severity, const QString& text, const QString& source);
  // Each message in and out, with the port's name, for the traffic monitor and the journal
  // (valid during the emission only).
  void traffic(const QString& port, tarnwick::TrafficDirection direction,
               std::span<const std::uint8_t> bytes);

 private:
  void Tick(std::chrono::milliseconds now);
  void OnFrame(std::span<const std::uint8_t> frame, FrameHeader header);
  void OnUpgradeReply(UpgradeRoute route, std::span<const std::uint8_t> message, std::uint8_t code);
  void BeginTransfer();
  void Carry(UpgradeStep step);
  void End(bool passed, const QString& verdict);

  int com_;
  TerminalKind kind_;
  UpgradeRoute route_;
  Settings settings_;
  std::string path_;
  Session session_;
  FileImageSource image_;
  std::unique_ptr<FirmwareUpgrade> upgrade_;
  // While "NB FOTA" waits for its answer: when it stops waiting.
  std::optional<std::chrono::milliseconds> askDeadline_;
  bool running_ = false;
  bool passed_ = false;
  QString verdict_;
};

}  // namespace tarnwick

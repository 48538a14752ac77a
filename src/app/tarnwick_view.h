#pragma once
// The main view: hosts the log page and the five sensor pages (one shown at a time), carries
// out the toolbar commands, runs the 10 ms tick (connect step, then framing step) and applies
// what the decoder makes of every received frame.
#include <QWidget>
#include <array>
#include <cstdint>
#include <span>

#include "app/connect_timer.h"
#include "decode/effects.h"
#include "link/framing.h"

class QStackedLayout;
class CDialg_Log;
class CDialog_Fota;
class CDialog_Help;
class CDialog_Us_Setup;

namespace tarnwick {
class PortWatch;
class SensorPage;
class TickPacer;
}  // namespace tarnwick

class CTarnwickView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kTickMs = 10;
  static constexpr int kPageCount = 6;

  explicit CTarnwickView(QWidget* parent = nullptr);
  ~CTarnwickView() override;

  // Toolbar and context-menu commands by id (the frame handles "退出" itself).
  void OnCommand(int id);
  void OnSerialSetup();
  void OnLogPage();
  void OnSensorPage(tarnwick::Page page);
  void OnHelp();
  void OnClearRecords();

  // One 10 ms tick: connect step, then framing step. The pacer's timer calls it; tests call it
  // directly after stopping the pacer.
  void Tick();

  void Log(std::uint32_t colour, const QString& text);

  int ShownPage() const { return shownPage_; }
  int RequestedPage() const { return handshake_.Requested(); }
  int ConnectCounter() const { return handshake_.Counter(); }

  CDialg_Log* LogPage() const { return log_; }
  tarnwick::SensorPage* SensorPageAt(tarnwick::Page page) const;
  // The popup windows; nullptr until first used.
  CDialog_Us_Setup* SerialSetup() const { return setup_; }
  CDialog_Help* HelpPage() const { return help_; }
  CDialog_Fota* SerialUpgrade() const { return fota_; }
  tarnwick::TickPacer& Pacer() const { return *pacer_; }
  const tarnwick::FrameReceivers& Receivers() const { return receivers_; }

 signals:
  void shownPageChanged(int page);
  void statusText(const QString& text);

 private:
  // Shows one page, hides the others and records it as the shown page.
  void SwitchPage(int page);
  void OnFrame(std::span<const std::uint8_t> frame, tarnwick::FrameHeader header);
  void Apply(const tarnwick::Effect& effect);
  void ShowSerialUpgrade();
  void OnPortVanished();
  void AddPage(QWidget* page);

  CDialog_Us_Setup* setup_ = nullptr;
  CDialg_Log* log_;
  std::array<tarnwick::SensorPage*, kPageCount> pages_{};  // index 0 unused: the log page
  CDialog_Help* help_ = nullptr;
  CDialog_Fota* fota_ = nullptr;
  QStackedLayout* stack_;
  tarnwick::TickPacer* pacer_;
  tarnwick::PortWatch* watch_;
  tarnwick::ConnectTimer handshake_;
  int shownPage_ = -1;
  tarnwick::FrameReceivers receivers_;
};

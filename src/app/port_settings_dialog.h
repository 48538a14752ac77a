#pragma once
// "串口配置页": chooses port, speed and parity and opens or closes the port. It keeps no state
// of its own: whether the port is open is always asked of the session.
#include <QDialog>
#include <cstdint>

#include "decode/effects.h"

class QComboBox;
class QPushButton;

namespace tarnwick {

class Session;

class PortSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kPortId = 1000;
  static constexpr int kSpeedId = 1001;
  static constexpr int kParityId = 1002;
  static constexpr int kToggleId = 1003;
  static constexpr int kRefreshId = 1004;

  explicit PortSettingsDialog(Session& session, QWidget* parent = nullptr);

  // Fills the port list from COM1..COM255 and selects its first item.
  void ScanPorts();
  // "打开" / "关闭".
  void Toggle();
  // Shows the port's state: after a toggle, or when the port went away by itself.
  void SyncWithPort();

  QComboBox* PortBox() const { return portBox_; }
  QComboBox* SpeedBox() const { return speedBox_; }
  QComboBox* ParityBox() const { return parityBox_; }
  QPushButton* ToggleButton() const { return toggle_; }
  QPushButton* RefreshButton() const { return refresh_; }

 signals:
  void logLine(tarnwick::LogSeverity severity, const QString& text);
  // The user closed the port: whatever waits for the terminal gets no answer now.
  void portClosed();

 private:
  Session& session_;
  QComboBox* portBox_;
  QComboBox* speedBox_;
  QComboBox* parityBox_;
  QPushButton* toggle_;
  QPushButton* refresh_;
};

}  // namespace tarnwick

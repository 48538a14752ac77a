#pragma once
// "串口配置页": chooses port, speed and parity and opens or closes the port. It keeps no state
// of its own: whether the port is open is always asked of the session.
#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>

#include "decode/effects.h"
#include "ports/hotplug_source.h"
#include "ports/port_list.h"
#include "widgets/log_text.h"

class QComboBox;
class QTimer;
class QPushButton;

namespace tarnwick {

class PortHotplug;
class Session;

// Where the page's list comes from; both default to the system's (udev or sysfs, and udev's
// monitor where udev runs). Tests pass a tree of their own and feed plug events by hand.
struct PortSources {
  std::function<PortListing()> list;
  std::unique_ptr<HotplugSource> hotplug;
};

class PortSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kPortId = 1000;
  static constexpr int kSpeedId = 1001;
  static constexpr int kParityId = 1002;
  static constexpr int kToggleId = 1003;
  static constexpr int kRefreshId = 1004;

  explicit PortSettingsDialog(Session& session, QWidget* parent = nullptr,
                              PortSources sources = {});
  ~PortSettingsDialog() override;

  // Fills the port list from the device tree (opening no device) and selects its first item.
  void ScanPorts();
  // A device came or went, or "刷新": the list again, the chosen port still chosen if it is there.
  void RefreshKeepingSelection();
  // While the page shows: the list again if the ports changed. Plug news tells of adapters
  // only, and only where udev runs; a simulator's link in the ports folder is found this way.
  void LookForChanges();
  // How often the shown page looks.
  static constexpr int kLookWhileShownMs = 2000;
  bool Looking() const;
  // "打开" / "关闭".
  void Toggle();
  // Shows the port's state: after a toggle, or when the port went away by itself.
  void SyncWithPort();

  QComboBox* PortBox() const { return portBox_; }
  QComboBox* SpeedBox() const { return speedBox_; }
  QComboBox* ParityBox() const { return parityBox_; }
  QPushButton* ToggleButton() const { return toggle_; }
  QPushButton* RefreshButton() const { return refresh_; }
  PortHotplug* Hotplug() const { return hotplug_; }

 signals:
  // `text` as the window shows it, `source` its Chinese (what the journal keeps).
  void logLine(tarnwick::LogSeverity severity, const QString& text, const QString& source);
  // The user closed the port: whatever waits for the terminal gets no answer now.
  void portClosed();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // Emits logLine with the line as shown and its Chinese source.
  void Log(LogSeverity severity, const LogText& text);
  void Fill();

  Session& session_;
  std::function<PortListing()> list_;
  PortHotplug* hotplug_ = nullptr;
  QTimer* look_;
  std::string lastProblem_;
  QComboBox* portBox_;
  QComboBox* speedBox_;
  QComboBox* parityBox_;
  QPushButton* toggle_;
  QPushButton* refresh_;
};

}  // namespace tarnwick

#pragma once
// "批量升级": one firmware image to the terminals on several ports at once. The user ticks the
// ports, picks the kind (which says serial or NB) and the image, and starts; each port then
// runs its own GangUpgradePort with its own session, progress bar, watchdog and verdict, so a
// silent or lost terminal ends only its own row. The summary names the ports that passed and
// those that did not.
#include <QDialog>
#include <QString>
#include <functional>
#include <span>
#include <vector>

#include "dialogs/upgrade_hooks.h"
#include "gang_upgrade_port.h"
#include "monitor/traffic_describer.h"
#include "settings/program_settings.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace tarnwick {

inline constexpr char kGangCaption[] = QT_TRANSLATE_NOOP("tarnwick::GangUpgradeDialog", "批量升级");
inline constexpr char kGangNoPortText[] =
    QT_TRANSLATE_NOOP("tarnwick::GangUpgradeDialog", "请至少选择一个串口");
inline constexpr char kGangNoImageText[] =
    QT_TRANSLATE_NOOP("tarnwick::GangUpgradeDialog", "请先选择固件文件");
inline constexpr char kGangRunningText[] =
    QT_TRANSLATE_NOOP("tarnwick::GangUpgradeDialog", "正在升级 %1 台终端");
// %1 how many passed, %2 their ports; %3 how many did not, %4 their ports.
inline constexpr char kGangSummaryText[] =
    QT_TRANSLATE_NOOP("tarnwick::GangUpgradeDialog", "通过 %1 台: %2；未通过 %3 台: %4");
inline constexpr char kGangNoneText[] = QT_TRANSLATE_NOOP("tarnwick::GangUpgradeDialog", "无");

class GangUpgradeDialog : public QDialog {
  Q_OBJECT
 public:
  // The COM numbers to offer; the system's ports unless a test says otherwise.
  using ListComs = std::function<std::vector<int>()>;

  GangUpgradeDialog(const ProgramSettings& settings, QWidget* parent = nullptr,
                    ListComs listComs = {});
  ~GangUpgradeDialog() override;

  // The controls, for the user and for tests.
  QListWidget* PortList() const { return ports_; }
  QComboBox* KindBox() const { return kind_; }
  QComboBox* SpeedBox() const { return speed_; }
  QLineEdit* Path() const { return path_; }
  QPushButton* StartButton() const { return start_; }
  QPushButton* StopButton() const { return stop_; }
  QLabel* Summary() const { return summary_; }
  // Ticks the port with this COM number in the list; false when it is not listed.
  bool ChoosePort(int com);

  // The ports of the last start, in the list's order; each says its progress and verdict.
  const std::vector<GangUpgradePort*>& Ports() const { return running_; }
  [[nodiscard]] bool Running() const;

  // The program's settings as they are now (reply limits, final result check).
  void SetSettings(const ProgramSettings& settings) { settings_ = settings; }

  // The file-open dialog and the message box; tests replace them.
  UpgradeHooks& Hooks() { return hooks_; }

  void OnOpen();   // "打开"
  void OnStart();  // "开始"
  void OnStop();   // "停止"
  // Lists the ports again.
  void RefreshPorts();

 signals:
  // Every port has its verdict; `summary` is what the summary line says.
  void allFinished(const QString& summary);
  void logLine(tarnwick::LogSeverity severity, const QString& text, const QString& source);
  // Each port's messages, named by port, for the traffic monitor and the journal.
  void traffic(const QString& port, tarnwick::TrafficDirection direction,
               std::span<const std::uint8_t> bytes);

 private:
  struct Row {
    QLabel* port;
    QProgressBar* bar;
    QLabel* verdict;
  };
  void ShowRow(std::size_t i);
  void OnPortFinished();
  void Tell(const QString& text);

  ProgramSettings settings_;
  ListComs listComs_;
  QListWidget* ports_;
  QComboBox* kind_;
  QComboBox* speed_;
  QLineEdit* path_;
  QPushButton* open_;
  QPushButton* start_;
  QPushButton* stop_;
  QGridLayout* rowsLayout_;
  QLabel* summary_;
  std::vector<GangUpgradePort*> running_;
  std::vector<Row> rows_;
  UpgradeHooks hooks_ = DesktopUpgradeHooks();
};

}  // namespace tarnwick

#pragma once
// "产线模式": the production station's window. The technician chooses a profile of the page's
// kind (and, if wanted, a per-unit list), the first node address (its owner fills in where the
// results say the line got to) and whether it counts up, and starts; from then on the panel shows
// what the station does, a verdict large enough to read from a metre away (合格 on green, 不合格 on
// red, the differing fields or the reason below), the counts and the last units, and beeps on a
// failure.
//
// The panel runs nothing itself: it asks its owner to start, stop and export through signals,
// and the owner tells it what happened through the Show* calls.
#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "kind/kind_table.h"
#include "station/station_observer.h"
#include "widgets/station_request.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class QAction;

namespace tarnwick {

inline constexpr char kStationModeText[] = QT_TRANSLATE_NOOP("tarnwick::StationPanel", "产线模式");
inline constexpr char kStationCheckingText[] =
    QT_TRANSLATE_NOOP("tarnwick::StationPanel", "检测中");
inline constexpr char kExportTodayText[] =
    QT_TRANSLATE_NOOP("tarnwick::StationPanel", "导出今天的结果");
inline constexpr char kExportAllText[] =
    QT_TRANSLATE_NOOP("tarnwick::StationPanel", "导出全部结果");
// The same from the shared server: every station's units.
inline constexpr char kExportTodayAllStationsText[] =
    QT_TRANSLATE_NOOP("tarnwick::StationPanel", "导出今天的结果（全部工位）");
inline constexpr char kExportAllAllStationsText[] =
    QT_TRANSLATE_NOOP("tarnwick::StationPanel", "导出全部结果（全部工位）");
inline constexpr char kReuseAddressesText[] =
    QT_TRANSLATE_NOOP("tarnwick::StationPanel", "允许重复使用已分配的地址");

inline const QColor kStationPassColour(0x2e, 0x7d, 0x32);
inline const QColor kStationFailColour(0xc6, 0x28, 0x28);
inline const QColor kStationIdleColour(0x9e, 0x9e, 0x9e);

class StationPanel : public QWidget {
  Q_OBJECT
 public:
  // How many judged units the list keeps, newest first.
  static constexpr int kRecentUnits = 50;

  enum class FileKind { Profile, UnitList };
  // The chosen file's full path, or an empty string when the user cancels.
  using PathChooser = std::function<QString(QWidget* parent, FileKind kind)>;

  explicit StationPanel(QWidget* parent = nullptr);

  // The page the station is for. Ignored while the station runs; a profile chosen for another
  // kind is dropped.
  void SetTarget(TerminalKind kind);
  // The first node address offered for the next start, still open to change. Ignored while
  // the station runs.
  void SetFirstAddress(const QString& address);
  [[nodiscard]] TerminalKind Kind() const { return kind_; }

  // What choosing a file does after the dialog: a refused profile is named in the notice line
  // and not kept.
  void SetProfilePath(const QString& path);
  void SetUnitListPath(const QString& path);
  void SetPathChooser(PathChooser chooser) { choosePath_ = std::move(chooser); }
  // Called on each failed unit; QApplication::beep() unless replaced.
  void SetBeeper(std::function<void()> beep) { beep_ = std::move(beep); }

  // What "开始" does: reads the choice and asks to start, or names what is wrong.
  void RequestStart();

  // From the owner.
  void SetRunning(bool running);
  [[nodiscard]] bool Running() const { return running_; }
  void ShowStep(StationStep step);
  void ShowVerdict(const UnitVerdict& verdict);
  void ShowCounters(const StationCounters& counters);
  // A line under the buttons: a refusal, why the station stopped, an export's outcome.
  void ShowNotice(const QString& text, bool error);
  // How the shared results server stands ("服务器: 已连接，0 条待上传"); hidden without one.
  void ShowServer(const QString& text, bool connected);
  // Offers the exports of every station's results (there is a shared server).
  void OfferAllStations(bool offer);

  QLineEdit* ProfilePathEdit() const { return profilePath_; }
  QLineEdit* UnitListPathEdit() const { return unitListPath_; }
  QLineEdit* FirstAddressEdit() const { return firstAddress_; }
  QCheckBox* CountUpBox() const { return countUp_; }
  QCheckBox* ReuseBox() const { return reuse_; }
  QPushButton* StartButton() const { return start_; }
  QPushButton* StopButton() const { return stop_; }
  QPushButton* ExportButton() const { return export_; }
  QLabel* StepLabel() const { return step_; }
  QLabel* VerdictLabel() const { return verdict_; }
  QLabel* DetailLabel() const { return detail_; }
  QLabel* CountersLabel() const { return counters_; }
  QLabel* ServerLabel() const { return server_; }
  QLabel* NoticeLabel() const { return notice_; }
  QListWidget* RecentList() const { return recent_; }

 signals:
  void startRequested(const tarnwick::StationRequest& request);
  void stopRequested();
  // `allTime`: every result in the database; otherwise today's. `allStations`: every station's,
  // from the shared server; otherwise this station's.
  void exportRequested(bool allTime, bool allStations);

 protected:
  // Closing the window ends a run: a station nobody sees must not keep the pages locked.
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* BuildChoice();
  QWidget* BuildDisplay();
  void ChooseProfile();
  void ChooseUnitList();
  void PaintVerdict(const QString& text, const QColor& colour);
  void UpdateTitle();

  TerminalKind kind_ = TerminalKind::Th;
  bool running_ = false;
  PathChooser choosePath_;
  std::function<void()> beep_;

  QLineEdit* profilePath_;
  QLineEdit* unitListPath_;
  QLineEdit* firstAddress_;
  QCheckBox* countUp_;
  QCheckBox* reuse_;
  QPushButton* chooseProfile_;
  QPushButton* chooseUnitList_;
  QPushButton* clearUnitList_;
  QPushButton* start_;
  QPushButton* stop_;
  QPushButton* export_;
  std::vector<QAction*> allStationsExports_;
  QLabel* notice_;
  QLabel* step_;
  QLabel* verdict_;
  QLabel* detail_;
  QLabel* counters_;
  QLabel* server_;
  QListWidget* recent_;
};

}  // namespace tarnwick

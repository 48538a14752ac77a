#pragma once
// "多口产线": the production station on several ports at once. The technician types the ports
// (1 to 16), chooses one profile of the page's kind (and, if wanted, one per-unit list the
// ports share in order), the first node address and whether it counts up, and starts. Each port
// then has a tile of its own (PortTile); the totals of all ports stand above them.
//
// Like the one-port panel, the window runs nothing itself: it asks its owner to start and stop
// through signals, and the owner shows what happens through the Show* calls and the tiles.
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "kind/kind_table.h"
#include "widgets/station_request.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarnwick {

class PortTile;

inline constexpr char kMultiPortStationText[] =
    QT_TRANSLATE_NOOP("tarnwick::MultiPortWindow", "多口产线");
inline constexpr char kMultiPortTotalsText[] =
    QT_TRANSLATE_NOOP("tarnwick::MultiPortWindow", "合格 %1    不合格 %2    %3 台/小时");

// The counts of all ports together.
struct PortTotals {
  int passed = 0;
  int failed = 0;
  double unitsPerHour = 0;
};

class MultiPortWindow : public QWidget {
  Q_OBJECT
 public:
  enum class FileKind { Profile, UnitList };
  // The chosen file's full path, or an empty string when the user cancels.
  using PathChooser = std::function<QString(QWidget* parent, FileKind kind)>;

  explicit MultiPortWindow(QWidget* parent = nullptr);

  // The kind the profile must be of. Ignored while running; a profile of another kind is dropped.
  void SetTarget(TerminalKind kind);
  [[nodiscard]] TerminalKind Kind() const { return kind_; }
  void SetFirstAddress(const QString& address);
  void SetPathChooser(PathChooser chooser) { choosePath_ = std::move(chooser); }

  // What "开始" does: reads the choice and asks to start, or names what is wrong.
  void RequestStart();

  // From the owner. SetPorts makes one tile per port name, in order, in place of the old.
  void SetPorts(const std::vector<QString>& names);
  void SetRunning(bool running);
  [[nodiscard]] bool Running() const { return running_; }
  void ShowTotals(const PortTotals& totals);
  void ShowNotice(const QString& text, bool error);

  [[nodiscard]] PortTile* Tile(int index) const { return tiles_.at(index); }
  [[nodiscard]] int TileCount() const { return static_cast<int>(tiles_.size()); }
  QLineEdit* PortsEdit() const { return ports_; }
  QLineEdit* ProfilePathEdit() const { return profilePath_; }
  QLineEdit* UnitListPathEdit() const { return unitListPath_; }
  QLineEdit* FirstAddressEdit() const { return firstAddress_; }
  QCheckBox* CountUpBox() const { return countUp_; }
  QCheckBox* ReuseBox() const { return reuse_; }
  QPushButton* StartButton() const { return start_; }
  QPushButton* StopButton() const { return stop_; }
  QLabel* TotalsLabel() const { return totals_; }
  QLabel* NoticeLabel() const { return notice_; }

 signals:
  void startRequested(const std::vector<int>& ports, const tarnwick::StationRequest& request);
  void stopRequested();

 protected:
  // Closing the window ends the run: nobody would see its verdicts.
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* BuildChoice();
  void Choose(FileKind kind);
  void UpdateTitle();

  TerminalKind kind_ = TerminalKind::Th;
  bool running_ = false;
  PathChooser choosePath_;
  std::vector<PortTile*> tiles_;

  QLineEdit* ports_;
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
  QLabel* notice_;
  QLabel* totals_;
  QGridLayout* tileGrid_;
};

}  // namespace tarnwick

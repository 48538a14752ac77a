#pragma once
// The controls both upgrade dialogs share, each named by its control id: the path box with
// "打开", the chosen file's name and size, "APP升级" and "STOP升级", and the progress bar.
#include <QString>
#include <string>

#include "upgrade/firmware_upgrade.h"
#include "upgrade/upgrade_step.h"

class QDialog;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace tarnwick {

namespace upgrade_ids {
inline constexpr int kOpen = 1003;
inline constexpr int kStart = 1004;
inline constexpr int kPath = 1005;
inline constexpr int kStop = 1012;
inline constexpr int kProgress = 1022;
}  // namespace upgrade_ids

// The progress bar's text: %1 the blocks sent, %2 the blocks of the image.
inline constexpr char kBlockCountFormat[] = QT_TRANSLATE_NOOP("tarnwick::UpgradeForm", "块 %1/%2");

// The two dialogs number the file name and size labels differently.
struct UpgradeFormIds {
  int fileName;
  int fileSize;
};

// What the form shows of a transfer after each event.
struct UpgradeFormState {
  QString fileName;
  QString fileSize;
  int progressMaximum = 0;   // the blocks the image makes, the short last one included
  int progressPosition = 0;  // the blocks sent
  UpgradePhase phase = UpgradePhase::Idle;
};

class UpgradeForm {
 public:
  // Builds the controls into `dialog`; `widthDlu` is its width in dialog units.
  UpgradeForm(QDialog& dialog, UpgradeFormIds ids, bool pathEditable, int widthDlu);

  QLineEdit* Path() const { return path_; }
  QPushButton* OpenButton() const { return open_; }
  QPushButton* StartButton() const { return start_; }
  QPushButton* StopButton() const { return stop_; }
  QProgressBar* Progress() const { return progress_; }

  void Show(const UpgradeFormState& state);

 private:
  QLineEdit* path_;
  QPushButton* open_;
  QLabel* fileName_;
  QLabel* fileSize_;
  QPushButton* start_;
  QPushButton* stop_;
  QProgressBar* progress_;
};

// Paths travel to the transfer in the file system's encoding and come back from it the same way.
std::string ToNativePath(const QString& path);
QString FromNativePath(const std::string& path);

// What the form shows of either transfer.
inline UpgradeFormState FormStateOf(const FirmwareUpgrade& upgrade) {
  return {FromNativePath(upgrade.FileNameLabel()), QString::fromStdString(upgrade.SizeLabel()),
          upgrade.ProgressMaximum(), upgrade.ProgressPosition(), upgrade.Phase()};
}

}  // namespace tarnwick

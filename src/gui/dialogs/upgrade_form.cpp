#include "dialogs/upgrade_form.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

namespace tarnwick {

namespace {

template <class W>
W* Named(W* widget, int id) {
  widget->setObjectName(QString::number(id));
  return widget;
}

// The form's texts are marked where they are written and shown in the interface language.
QString FormText(const char* text) {
  return QCoreApplication::translate("tarnwick::UpgradeForm", text);
}

QPushButton* Button(const char* text, int id) {
  auto* button = Named(new QPushButton(FormText(text)), id);
  // Enter must never start or stop a transfer by accident.
  button->setAutoDefault(false);
  return button;
}

QLabel* Label(const char* text) {
  return new QLabel(FormText(text));
}

}  // namespace

UpgradeForm::UpgradeForm(QDialog& dialog, UpgradeFormIds ids, bool pathEditable, int widthDlu)
    : path_(Named(new QLineEdit, upgrade_ids::kPath)),
      open_(Button(QT_TRANSLATE_NOOP("tarnwick::UpgradeForm", "打开"), upgrade_ids::kOpen)),
      fileName_(Named(new QLabel, ids.fileName)),
      fileSize_(Named(new QLabel, ids.fileSize)),
      start_(Button(QT_TRANSLATE_NOOP("tarnwick::UpgradeForm", "APP升级"), upgrade_ids::kStart)),
      stop_(Button(QT_TRANSLATE_NOOP("tarnwick::UpgradeForm", "STOP升级"), upgrade_ids::kStop)),
      progress_(Named(new QProgressBar, upgrade_ids::kProgress)) {
  path_->setReadOnly(!pathEditable);
  progress_->setTextVisible(false);
  // The count shows in the bar; the bar grows to fit it.
  progress_->setAlignment(Qt::AlignCenter);
  progress_->setRange(0, 1);
  progress_->setValue(0);

  auto* openBox = new QGroupBox(FormText(QT_TRANSLATE_NOOP("tarnwick::UpgradeForm", "打开文件")));
  auto* openRow = new QHBoxLayout(openBox);
  openRow->addWidget(path_, 1);
  openRow->addWidget(open_);

  auto* infoBox = new QGroupBox(FormText(QT_TRANSLATE_NOOP("tarnwick::UpgradeForm", "文件信息")));
  auto* info = new QGridLayout(infoBox);
  info->addWidget(Label(QT_TRANSLATE_NOOP("tarnwick::UpgradeForm", "文件名称:")), 0, 0);
  info->addWidget(fileName_, 0, 1);
  info->addWidget(Label(QT_TRANSLATE_NOOP("tarnwick::UpgradeForm", "文件大小:")), 1, 0);
  info->addWidget(fileSize_, 1, 1);
  info->setColumnStretch(1, 1);

  auto* controlBox =
      new QGroupBox(FormText(QT_TRANSLATE_NOOP("tarnwick::UpgradeForm", "烧录控制")));
  auto* controls = new QVBoxLayout(controlBox);
  controls->addWidget(start_);
  controls->addWidget(stop_);

  auto* progressBox =
      new QGroupBox(FormText(QT_TRANSLATE_NOOP("tarnwick::UpgradeForm", "烧写进度")));
  auto* progressRow = new QHBoxLayout(progressBox);
  progressRow->addWidget(Label(QT_TRANSLATE_NOOP("tarnwick::UpgradeForm", "烧录进度:")));
  progressRow->addWidget(progress_, 1);

  auto* grid = new QGridLayout(&dialog);
  grid->addWidget(openBox, 0, 0, 1, 2);
  grid->addWidget(infoBox, 1, 0);
  grid->addWidget(controlBox, 1, 1);
  grid->addWidget(progressBox, 2, 0, 1, 2);
  grid->setColumnStretch(0, 1);

  // A horizontal dialog unit is a quarter of the mean width of the Latin letters in the
  // dialog's font (a CJK face's own average would make the window twice as wide).
  const int letters = QFontMetrics(dialog.font())
                          .horizontalAdvance(QStringLiteral(
                              "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  dialog.setMinimumWidth(widthDlu * letters / (52 * 4));
}

void UpgradeForm::Show(const UpgradeFormState& state) {
  fileName_->setText(state.fileName);
  fileSize_->setText(state.fileSize);
  // Without an image the range would be 0..0, which a progress bar draws as "busy": it gets one
  // step instead, and no count.
  const int maximum = std::max(1, state.progressMaximum);
  const bool complete =
      state.phase == UpgradePhase::EndSent || state.phase == UpgradePhase::Succeeded;
  const int position = complete ? maximum : std::clamp(state.progressPosition, 0, maximum);
  progress_->setRange(0, maximum);
  progress_->setValue(position);
  progress_->setTextVisible(state.progressMaximum > 0);
  // Counted here rather than with the bar's %v/%m, which would show the stand-in step.
  progress_->setFormat(FormText(kBlockCountFormat).arg(position).arg(state.progressMaximum));
}

std::string ToNativePath(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

QString FromNativePath(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace tarnwick

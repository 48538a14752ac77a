#include "dialogs/upgrade_hooks.h"

#include <QFileDialog>
#include <QMessageBox>

#include "widgets/core_text.h"
#include "widgets/dialog_folder.h"
#include "widgets/program_title.h"

namespace tarnwick {

namespace {

constexpr char kImageFilters[] = "Data Files(*.bin);;All Files (*.*)";

QString AskForImage(QWidget* parent) {
  QFileDialog dialog(parent);
  ConfigureImageDialog(dialog);
  return DialogFolder(Setting::FirmwareFolder).Exec(dialog);
}

// Not waited for: a reply's message comes from inside the framing tick, which must not run a
// nested event loop. The box is still modal for the user.
void ShowMessageBox(QWidget* parent, const UserMessage& message) {
  auto* box = new QMessageBox(message.error ? QMessageBox::Warning : QMessageBox::Information,
                              QString::fromUtf8(kProgramTitle), CoreText(message.text),
                              QMessageBox::Ok, parent);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::ApplicationModal);
  box->show();
}

}  // namespace

UpgradeHooks DesktopUpgradeHooks() {
  return {AskForImage, ShowMessageBox};
}

void ConfigureImageDialog(QFileDialog& dialog) {
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(QString::fromUtf8(kImageFilters));
}

}  // namespace tarnwick

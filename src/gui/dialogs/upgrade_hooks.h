#pragma once
// What an upgrade dialog asks of the desktop: a firmware file from the user, and a message box
// for what the transfer has to say. Both are replaceable, so tests choose files and read
// messages without a modal window.
#include <QString>
#include <functional>

#include "upgrade/upgrade_step.h"

class QFileDialog;
class QWidget;

namespace tarnwick {

// The full path of the chosen image, or an empty string when the user cancels.
using ImageChooser = std::function<QString(QWidget* parent)>;
using UpgradeMessageSink = std::function<void(QWidget* parent, const UserMessage& message)>;

struct UpgradeHooks {
  ImageChooser chooseImage;
  UpgradeMessageSink showMessage;
};

// The hooks a dialog starts with: the platform's file-open dialog and message box.
UpgradeHooks DesktopUpgradeHooks();

// How the file-open dialog is set up: open mode, the ".bin" filter first.
void ConfigureImageDialog(QFileDialog& dialog);

}  // namespace tarnwick

#include "text_toolbar.h"

#include <QToolButton>

#include "command_ids.h"
#include "icons.h"

namespace tarnwick {
namespace {

struct Entry {
  int command;  // 0: separator
  const char* caption;
  icons::ToolbarPicture icon;
  const char* prompt;  // shown in the message pane while the pointer is over the button
};

constexpr Entry kEntries[] = {
    {command::kSerialSetup, "串口", icons::ToolbarPicture::Serial, "打开串口配置页,选择串口、波特率和效验方式"},
    {0, nullptr, {}, nullptr},
    {0, nullptr, {}, nullptr},
    {command::kLogPage, "调试", icons::ToolbarPicture::Log, "显示调试信息页"},
    {command::kHumidity, "温度", icons::ToolbarPicture::Humidity, "连接温湿度传感器终端"},
    {command::kSmoke, "烟感", icons::ToolbarPicture::Smoke, "连接烟感传感器终端"},
    {command::kAngle, "倾角", icons::ToolbarPicture::Angle, "连接倾角传感器终端"},
    {command::kLevel, "采集器", icons::ToolbarPicture::Level, "显示液位采集器配置页"},
    {command::kVibration, "震动", icons::ToolbarPicture::Vibration, "显示震动传感器配置页"},
    {0, nullptr, {}, nullptr},
    {0, nullptr, {}, nullptr},
    {command::kHelp, "帮助", icons::ToolbarPicture::Help, "显示程序信息"},
    {command::kExit, "退出", icons::ToolbarPicture::Exit, "退出配置工具"},
    {0, nullptr, {}, nullptr},
};

constexpr QSize kButtonSize(48, 67);
constexpr QSize kImageSize(32, 32);

}  // namespace

TextToolBar::TextToolBar(QWidget* parent) : QToolBar(parent) {
  setObjectName("textToolBar");
  setWindowTitle("标准");
  setMovable(true);  // keeps the gripper
  setFloatable(false);
  setAllowedAreas(Qt::TopToolBarArea);
  setIconSize(kImageSize);
  setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

  for (const Entry& e : kEntries) {
    if (e.command == 0) {
      addSeparator();
      continue;
    }
    QAction* action = addAction(icons::Toolbar(e.icon), QString::fromUtf8(e.caption));
    action->setObjectName(QString("command%1").arg(e.command));
    action->setData(e.command);
    action->setToolTip(QString::fromUtf8(e.caption));
    action->setStatusTip(QString::fromUtf8(e.prompt));
    if (QWidget* button = widgetForAction(action)) button->setFixedSize(kButtonSize);
    const int id = e.command;
    connect(action, &QAction::triggered, this, [this, id] { emit commandTriggered(id); });
  }
}

QAction* TextToolBar::Command(int id) const {
  for (QAction* action : actions()) {
    if (!action->isSeparator() && action->data().toInt() == id) return action;
  }
  return nullptr;
}

void TextToolBar::SetShownPage(int page) {
  for (QAction* action : actions()) {
    if (action->isSeparator()) continue;
    const int itsPage = command::PageOfCommand(action->data().toInt());
    action->setEnabled(itsPage < 0 || itsPage != page);
  }
}

}  // namespace tarnwick

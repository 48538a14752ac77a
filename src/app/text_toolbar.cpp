#include "text_toolbar.h"

#include <QToolButton>

#include "icons.h"

namespace tarnwick {
namespace {

struct Entry {
  QAction* ToolbarActions::*action;  // nullptr: separator
  const char* name;
  const char* caption;
  icons::ToolbarPicture icon;
  const char* prompt;  // shown in the message pane while the pointer is over the button
  int page;            // the page it shows, -1 for none
};

using P = icons::ToolbarPicture;
constexpr Entry kSeparator{nullptr, nullptr, nullptr, {}, nullptr, -1};

const Entry kEntries[] = {
    {&ToolbarActions::serialSetup, "serialSetup",
     QT_TRANSLATE_NOOP("tarnwick::TextToolBar", "串口"), P::Serial,
     QT_TRANSLATE_NOOP("tarnwick::TextToolBar", "打开串口配置页,选择串口、波特率和效验方式"), -1},
    kSeparator,
    kSeparator,
    {&ToolbarActions::logPage, "logPage", QT_TRANSLATE_NOOP("tarnwick::TextToolBar", "调试"),
     P::Log, QT_TRANSLATE_NOOP("tarnwick::TextToolBar", "显示调试信息页"), 0},
    {&ToolbarActions::humidity, "humidity", QT_TRANSLATE_NOOP("tarnwick::TextToolBar", "温度"),
     P::Humidity, QT_TRANSLATE_NOOP("tarnwick::TextToolBar", "连接温湿度传感器终端"), 1},
    {&ToolbarActions::smoke, "smoke", QT_TRANSLATE_NOOP("tarnwick::TextToolBar", "烟感"), P::Smoke,
     QT_TRANSLATE_NOOP("tarnwick::TextToolBar", "连接烟感传感器终端"), 2},
    {&ToolbarActions::angle, "angle", QT_TRANSLATE_NOOP("tarnwick::TextToolBar", "倾角"), P::Angle,
     QT_TRANSLATE_NOOP("tarnwick::TextToolBar", "连接倾角传感器终端"), 3},
    {&ToolbarActions::level, "level", QT_TRANSLATE_NOOP("tarnwick::TextToolBar", "采集器"),
     P::Level, QT_TRANSLATE_NOOP("tarnwick::TextToolBar", "显示液位采集器配置页"), 4},
    {&ToolbarActions::vibration, "vibration", QT_TRANSLATE_NOOP("tarnwick::TextToolBar", "震动"),
     P::Vibration, QT_TRANSLATE_NOOP("tarnwick::TextToolBar", "显示震动传感器配置页"), 5},
    kSeparator,
    kSeparator,
    {&ToolbarActions::monitor, "monitor", QT_TRANSLATE_NOOP("tarnwick::TextToolBar", "监视"),
     P::Monitor, QT_TRANSLATE_NOOP("tarnwick::TextToolBar", "显示收发的每条消息"), -1},
    {&ToolbarActions::help, "help", QT_TRANSLATE_NOOP("tarnwick::TextToolBar", "帮助"), P::Help,
     QT_TRANSLATE_NOOP("tarnwick::TextToolBar", "显示程序信息"), -1},
    {&ToolbarActions::exit, "exit", QT_TRANSLATE_NOOP("tarnwick::TextToolBar", "退出"), P::Exit,
     QT_TRANSLATE_NOOP("tarnwick::TextToolBar", "退出配置工具"), -1},
    kSeparator,
};

constexpr QSize kButtonSize(48, 67);
constexpr QSize kImageSize(32, 32);

}  // namespace

TextToolBar::TextToolBar(QWidget* parent) : QToolBar(parent) {
  setObjectName("textToolBar");
  setWindowTitle(tr("标准"));
  setMovable(true);  // keeps the gripper
  setFloatable(false);
  setAllowedAreas(Qt::TopToolBarArea);
  setIconSize(kImageSize);
  setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

  for (const Entry& e : kEntries) {
    if (!e.action) {
      addSeparator();
      continue;
    }
    QAction* action = addAction(icons::Toolbar(e.icon), tr(e.caption));
    action->setObjectName(QString::fromLatin1(e.name));
    action->setToolTip(tr(e.caption));
    action->setStatusTip(tr(e.prompt));
    if (QWidget* button = widgetForAction(action)) button->setFixedSize(kButtonSize);
    actions_.*e.action = action;
    if (e.page >= 0) pageActions_[static_cast<std::size_t>(e.page)] = action;
  }
}

QAction* TextToolBar::PageAction(Page page) const {
  const auto i = static_cast<std::size_t>(page);
  return i < pageActions_.size() ? pageActions_[i] : nullptr;
}

void TextToolBar::SetShownPage(int page) {
  for (std::size_t i = 0; i < pageActions_.size(); ++i) {
    pageActions_[i]->setEnabled(static_cast<int>(i) != page);
  }
}

}  // namespace tarnwick

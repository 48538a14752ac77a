/*
 * Builds the toolbar from one table, read left to right: a row gives a button, a separator, or the
 * place where one button per row of the kind table goes in. The actions are kept by command in
 * actions_ for the window to connect, and those that show a page also by page number in
 * pageActions_. SetShownPage uses the second array to disable the command of the page on show.
 */
#include "text_toolbar.h"

#include <QCoreApplication>
#include <QToolButton>
#include <string>

#include "icons.h"
#include "kind/kind_table.h"

namespace tarnwick {
namespace {

// The member pointer tells the constructor which ToolbarActions field receives the new action, so
// a new plain command needs only a field there and a row in kEntries.
struct Entry {
  QAction* ToolbarActions::*action;  // nullptr: separator (or the kinds' commands)
  const char* name;
  const char* caption;
  icons::ToolbarPicture icon;
  const char* prompt;  // shown in the message pane while the pointer is over the button
  bool kinds = false;  // the kinds' commands, one per row of the kind table, in its order
};

using P = icons::ToolbarPicture;
constexpr Entry kSeparator{nullptr, nullptr, nullptr, {}, nullptr};
constexpr Entry kKinds{nullptr, nullptr, nullptr, {}, nullptr, true};

const Entry kEntries[] = {
    {&ToolbarActions::serialSetup, "serialSetup",
     QT_TRANSLATE_NOOP("tarnwick::TextToolBar", "串口"), P::Serial,
     QT_TRANSLATE_NOOP("tarnwick::TextToolBar", "打开串口配置页,选择串口、波特率和效验方式")},
    kSeparator,
    kSeparator,
    {&ToolbarActions::logPage, "logPage", QT_TRANSLATE_NOOP("tarnwick::TextToolBar", "调试"),
     P::Log, QT_TRANSLATE_NOOP("tarnwick::TextToolBar", "显示调试信息页")},
    kKinds,
    kSeparator,
    kSeparator,
    {&ToolbarActions::monitor, "monitor", QT_TRANSLATE_NOOP("tarnwick::TextToolBar", "监视"),
     P::Monitor, QT_TRANSLATE_NOOP("tarnwick::TextToolBar", "显示收发的每条消息")},
    {&ToolbarActions::help, "help", QT_TRANSLATE_NOOP("tarnwick::TextToolBar", "帮助"), P::Help,
     QT_TRANSLATE_NOOP("tarnwick::TextToolBar", "显示程序信息")},
    {&ToolbarActions::exit, "exit", QT_TRANSLATE_NOOP("tarnwick::TextToolBar", "退出"), P::Exit,
     QT_TRANSLATE_NOOP("tarnwick::TextToolBar", "退出配置工具")},
    kSeparator,
};

constexpr QSize kButtonSize(48, 67);
constexpr QSize kImageSize(32, 32);

// The std::string copy supplies the terminating zero that translate() needs and a string_view does
// not promise. These texts are looked up under "core", not under this class.
QString KindText(std::string_view text, const char* note = nullptr) {
  return QCoreApplication::translate("core", std::string(text).c_str(), note);
}

}  // namespace

TextToolBar::TextToolBar(QWidget* parent) : QToolBar(parent) {
  setObjectName("textToolBar");
  setWindowTitle(tr("标准"));
  setMovable(true);  // keeps the gripper
  setFloatable(false);
  setAllowedAreas(Qt::TopToolBarArea);
  setIconSize(kImageSize);
  setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

  const auto add = [this](const QIcon& icon, const QString& caption, const QString& prompt,
                          const QString& name) {
    QAction* action = addAction(icon, caption);
    action->setObjectName(name);
    action->setToolTip(caption);
    action->setStatusTip(prompt);
    // The button exists only once addAction has run. Separators do not pass through here and keep
    // their own size.
    if (QWidget* button = widgetForAction(action)) button->setFixedSize(kButtonSize);
    return action;
  };
  for (const Entry& e : kEntries) {
    // Tested before the null action, because the kinds row has a null action too and would
    // otherwise become a separator.
    if (e.kinds) {
      for (const KindInfo& kind : kKindTable) {
        QAction* action =
            add(icons::Toolbar(kind.kind), KindText(kind.caption.text, kind.caption.note),
                KindText(kind.prompt),
                QString::fromLatin1(kind.key.data(), static_cast<qsizetype>(kind.key.size())));
        actions_.kinds[static_cast<std::size_t>(kind.kind)] = action;
        // This loop and the log page's line below must between them fill every slot: SetShownPage
        // uses each one without a null test.
        pageActions_[static_cast<std::size_t>(PageOf(kind.kind))] = action;
      }
      continue;
    }
    if (!e.action) {
      addSeparator();
      continue;
    }
    actions_.*e.action =
        add(icons::Toolbar(e.icon), tr(e.caption), tr(e.prompt), QString::fromLatin1(e.name));
  }
  pageActions_[static_cast<std::size_t>(Page::Log)] = actions_.logPage;
}

QAction* TextToolBar::PageAction(Page page) const {
  const auto i = static_cast<std::size_t>(page);
  return i < pageActions_.size() ? pageActions_[i] : nullptr;
}

// With page 2, action 2 is disabled and the others enabled; a number that is no page, such as -1,
// enables them all.
void TextToolBar::SetShownPage(int page) {
  for (std::size_t i = 0; i < pageActions_.size(); ++i) {
    pageActions_[i]->setEnabled(static_cast<int>(i) != page);
  }
}

}  // namespace tarnwick

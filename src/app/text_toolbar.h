#pragma once
// The main frame's text toolbar: the commands and separators below with one command per kind
// (the kind table's) after "调试", each command a 48 x 67 button with its caption under a
// 32 x 32 picture. The window connects each action to what it does.
#include <QToolBar>
#include <array>

#include "kind/kind_table.h"

namespace tarnwick {

struct ToolbarActions {
  QAction* serialSetup = nullptr;                   // "串口"
  QAction* logPage = nullptr;                       // "调试"
  std::array<QAction*, kKindTable.size()> kinds{};  // by kind: "温度", "烟感", ...
  QAction* monitor = nullptr;                       // "监视"
  QAction* help = nullptr;                          // "帮助"
  QAction* exit = nullptr;                          // "退出"

  [[nodiscard]] QAction* Kind(TerminalKind kind) const {
    return kinds[static_cast<std::size_t>(kind)];
  }
};

class TextToolBar : public QToolBar {
  Q_OBJECT
 public:
  explicit TextToolBar(QWidget* parent = nullptr);

  const ToolbarActions& Actions() const { return actions_; }
  // The action that shows `page`: "调试" for the log page, a sensor's for its page.
  QAction* PageAction(Page page) const;
  // A page's command is disabled while that page is on show; the others stay enabled.
  void SetShownPage(int page);

 private:
  ToolbarActions actions_;
  std::array<QAction*, kPageCount> pageActions_{};  // by page number
};

}  // namespace tarnwick

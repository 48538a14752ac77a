#pragma once
// The main window: fixed title and size, the text toolbar, the five-pane status bar and the
// view. It only wires these together and asks before closing.
#include <QMainWindow>

#include "exit_question.h"
#include "widgets/program_title.h"

namespace tarnwick {

class GangUpgradeDialog;
class MainView;
class Session;
class StatusPanes;
class TextToolBar;
class TrafficDock;

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr const char* kTitle = kProgramTitle;
  static constexpr int kWidth = 600;

  explicit MainWindow(Session& session, QWidget* parent = nullptr);

  MainView* View() const { return view_; }
  TextToolBar* ToolBar() const { return toolbar_; }
  StatusPanes* Panes() const { return panes_; }
  // The traffic monitor's window, hidden until the toolbar's "监视".
  TrafficDock* Traffic() const { return traffic_; }
  // "批量升级", in the menu the toolbar's context opens; its dialog once opened.
  QAction* GangUpgradeAction() const { return gangUpgrade_; }
  GangUpgradeDialog* GangUpgrade() const { return gang_; }
  void OnGangUpgrade();
  // The toolbar's context menu, with "批量升级" at its end.
  QMenu* createPopupMenu() override;

  // Who answers "此项操作将退出配置工具，您是否继续？"; the message box unless replaced.
  void SetExitQuestion(ExitQuestion question) { exitQuestion_ = std::move(question); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  StatusPanes* panes_;
  TextToolBar* toolbar_;
  MainView* view_;
  TrafficDock* traffic_;
  QAction* gangUpgrade_;
  GangUpgradeDialog* gang_ = nullptr;
  ExitQuestion exitQuestion_ = AskExit;
};

}  // namespace tarnwick

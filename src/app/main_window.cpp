#include "main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenu>

#include "gang_upgrade_dialog.h"
#include "icons.h"
#include "main_view.h"
#include "status_panes.h"
#include "text_toolbar.h"
#include "traffic_dock.h"
#include "widgets/message_area.h"
#include "window_placement.h"

namespace tarnwick {

MainWindow::MainWindow(Session& session, QWidget* parent)
    : QMainWindow(parent),
      panes_(new StatusPanes(this)),
      toolbar_(new TextToolBar(this)),
      view_(new MainView(session, this)),
      traffic_(new TrafficDock(session, this)),
      gangUpgrade_(new QAction(tr("批量升级"), this)) {
  setWindowTitle(QString::fromUtf8(kTitle));
  setWindowIcon(icons::Program());
  // Minimise box and system menu stay; no maximise box, no resizing.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);

  addToolBar(Qt::TopToolBarArea, toolbar_);
  setStatusBar(panes_);
  setCentralWidget(view_);
  addDockWidget(Qt::BottomDockWidgetArea, traffic_);
  traffic_->setFloating(true);
  traffic_->hide();

  const ToolbarActions& actions = toolbar_->Actions();
  connect(actions.serialSetup, &QAction::triggered, view_, &MainView::OnSerialSetup);
  connect(actions.logPage, &QAction::triggered, view_, &MainView::OnLogPage);
  for (const KindInfo& kind : kKindTable) {
    connect(actions.Kind(kind.kind), &QAction::triggered, view_,
            [this, page = PageOf(kind.kind)] { view_->OnSensorPage(page); });
  }
  connect(actions.monitor, &QAction::triggered, traffic_, &TrafficDock::Reveal);
  connect(actions.help, &QAction::triggered, view_, &MainView::OnHelp);
  connect(actions.exit, &QAction::triggered, this, &QWidget::close);
  gangUpgrade_->setObjectName("gangUpgrade");
  connect(gangUpgrade_, &QAction::triggered, this, &MainWindow::OnGangUpgrade);
  // Where the line's other work is (产线模式, 多口产线), and in the toolbar's menu.
  view_->AddToPageMenus(gangUpgrade_);
  connect(view_, &MainView::portTraffic, traffic_, &TrafficDock::AddFromPort);
  connect(view_, &MainView::shownPageChanged, toolbar_, &TextToolBar::SetShownPage);
  connect(view_, &MainView::statusText, panes_, &StatusPanes::SetStatus);
  // Errors show in the status bar whatever page is on show; a click leads to the whole log.
  connect(view_, &MainView::errorLine, panes_, &StatusPanes::ShowError);
  connect(view_, &MainView::actionStarted, panes_, &StatusPanes::ClearError);
  connect(view_, &MainView::errorsOutdated, panes_, &StatusPanes::ClearError);
  connect(panes_->Errors(), &MessageArea::clicked, view_, &MainView::OnLogPage);
  toolbar_->SetShownPage(view_->ShownPage());

  // As tall as the screen's working area allows with the window manager's frame around it.
  FitToScreen(this, kWidth);
}

QMenu* MainWindow::createPopupMenu() {
  // The toolbar's buttons keep the original's fixed row; "批量升级" is in its context menu too.
  QMenu* menu = QMainWindow::createPopupMenu();
  if (!menu) menu = new QMenu(this);
  menu->addSeparator();
  menu->addAction(gangUpgrade_);
  return menu;
}

void MainWindow::OnGangUpgrade() {
  if (!gang_) {
    gang_ = new GangUpgradeDialog(view_->Settings(), this);
    connect(gang_, &GangUpgradeDialog::logLine, view_, &MainView::AddLogLine);
    connect(gang_, &GangUpgradeDialog::traffic, view_, &MainView::portTraffic);
  }
  gang_->SetSettings(view_->Settings());
  gang_->show();
  gang_->raise();
  gang_->activateWindow();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (exitQuestion_ && !exitQuestion_(this)) {
    event->ignore();
    return;
  }
  event->accept();
  // Popup pages must not keep the program alive once the frame is gone.
  QCoreApplication::quit();
}

}  // namespace tarnwick

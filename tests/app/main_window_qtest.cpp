// The main frame at start-up: title, size, toolbar, status bar, and the exit question.
#include <QAction>
#include <QFontInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/app_test_support.h"
#include "fonts.h"
#include "gui/clipped_widgets.h"
#include "main_view.h"
#include "main_window.h"
#include "qt_test_registry.h"
#include "status_panes.h"
#include "text_toolbar.h"
#include "widgets/message_area.h"

using namespace tarnwick;
using namespace tarnwick::testing;

// Checks the main frame by building a new session and window in each test that needs them, then
// driving the toolbar's actions, the view's log and the signals that the panes listen to. No port
// is opened. A test that closes the frame has to settle the exit question beforehand, either with
// a replacement answer or with a timer that clicks the real box, since an unanswered modal box
// would hold up the whole run.
class MainWindowTest : public QObject {
  Q_OBJECT
 private slots:
  // Fonts come first because the clipping and log font tests depend on the faces that get loaded.
  void initTestCase() { InstallFonts(); }

  void titleNoMenuAndFixedSize() {
    Session session;
    MainWindow frame(session);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QCOMPARE(frame.windowTitle(), QString::fromUtf8("传感器配置工具---------Korvessa v1.7"));
    // Asks for menuWidget() because QMainWindow::menuBar() creates an empty menu bar when there is
    // none, and so would change what is being tested.
    QVERIFY(frame.menuWidget() == nullptr);
    QCOMPARE(frame.width(), 600);
    // Equal minimum and maximum sizes are what makes the frame impossible to resize.
    QCOMPARE(frame.minimumSize(), frame.maximumSize());
    QVERIFY(!(frame.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(frame.windowFlags() & Qt::WindowMinimizeButtonHint);
    const QRect area = frame.screen()->availableGeometry();
    QVERIFY(frame.height() <= area.height());
    // The height may fall up to 60 pixels short of the available area. With 1040 pixels available,
    // anything from 980 to 1040 passes.
    QVERIFY(frame.height() >= area.height() - 60);
  }

  void toolbarHasFifteenEntriesInOrder() {
    Session session;
    MainWindow frame(session);
    const QList<QAction*> actions = frame.ToolBar()->actions();
    QCOMPARE(actions.size(), 15);
    // nullptr is no command: a separator.
    const ToolbarActions& named = frame.ToolBar()->Actions();
    // Ten commands and five separators. The actions are taken by name from the toolbar and
    // compared by pointer with its list, so a right caption on the wrong action still fails.
    const std::pair<QAction*, const char*> expected[15] = {
        {named.serialSetup, "串口"},
        {nullptr, ""},
        {nullptr, ""},
        {named.logPage, "调试"},
        {named.Kind(TerminalKind::Th), "温度"},
        {named.Kind(TerminalKind::Smoke), "烟感"},
        {named.Kind(TerminalKind::Angle), "倾角"},
        {named.Kind(TerminalKind::Level), "采集器"},
        {named.Kind(TerminalKind::Vibration), "震动"},
        {nullptr, ""},
        {nullptr, ""},
        {named.monitor, "监视"},
        {named.help, "帮助"},
        {named.exit, "退出"},
        {nullptr, ""}};
    for (int i = 0; i < 15; ++i) {
      const auto& [action, caption] = expected[i];
      // Checked before the continue, so an entry expected to be a separator is tested as one and
      // not merely passed over.
      QCOMPARE(actions[i]->isSeparator(), action == nullptr);
      if (!action) continue;
      QCOMPARE(actions[i], action);
      QCOMPARE(actions[i]->text(), QString::fromUtf8(caption));
      QVERIFY2(!actions[i]->icon().isNull(), caption);
      auto* button = qobject_cast<QToolButton*>(frame.ToolBar()->widgetForAction(actions[i]));
      QVERIFY(button);
      QCOMPARE(button->size(), QSize(48, 67));
      QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    }
    QCOMPARE(frame.ToolBar()->iconSize(), QSize(32, 32));
  }

  // Every toolbar caption and status pane shows whole at the fixed width (a four-character
  // caption is already cut on a 48-pixel button).
  void nothingClippedAtItsWidth() {
    Session session;
    MainWindow frame(session);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // Lets pending layout and resize events finish, so that the widths measured next are the final
    // ones.
    QCoreApplication::processEvents();
    // The result is a text that is empty when everything fits, and it doubles as the failure
    // message.
    QVERIFY2(Clipped(frame).isEmpty(), qPrintable(Clipped(frame)));
  }

  void iconsAreDistinct() {
    Session session;
    MainWindow frame(session);
    QList<QImage> seen;
    for (QAction* a : frame.ToolBar()->actions()) {
      if (a->isSeparator()) continue;
      const QImage image = a->icon().pixmap(32, 32).toImage();
      // Compares each icon, drawn at the toolbar's 32 pixels, with all those before it, which
      // covers every pair once.
      for (const QImage& other : seen) QVERIFY2(image != other, qPrintable(a->text()));
      seen << image;
    }
    // Fifteen entries less five separators. The count shows that the loop really met all ten
    // commands.
    QCOMPARE(seen.size(), 10);
  }

  void pageCommandDisabledWhileItsPageIsShown() {
    Session session;
    MainWindow frame(session);
    TextToolBar& bar = *frame.ToolBar();
    // Start-up: the log page is shown, so only "调试" is disabled.
    for (QAction* a : bar.actions()) {
      if (a->isSeparator()) continue;
      QCOMPARE(a->isEnabled(), a != bar.Actions().logPage);
    }
    const ToolbarActions& named = bar.Actions();
    // Pairs each page number with the command that opens it. The log page, shown at the start,
    // comes last so that the return to it is tested as well.
    const std::pair<int, QAction*> pages[] = {
        {1, named.Kind(TerminalKind::Th)},        {2, named.Kind(TerminalKind::Smoke)},
        {3, named.Kind(TerminalKind::Angle)},     {4, named.Kind(TerminalKind::Level)},
        {5, named.Kind(TerminalKind::Vibration)}, {0, named.logPage}};
    for (const auto& [page, shown] : pages) {
      // Tells the toolbar directly, without changing the view's page, so only the toolbar's own
      // rule is tested.
      bar.SetShownPage(page);
      for (QAction* a : bar.actions()) {
        if (a->isSeparator()) continue;
        // Exactly one command is disabled each time, which also proves that the one disabled in
        // the round before is enabled again.
        QCOMPARE(a->isEnabled(), a != shown);
      }
    }
  }

  void statusBarHasFivePanes() {
    Session session;
    MainWindow frame(session);
    QCOMPARE(frame.Panes()->PaneTexts(),
             QStringList({QString::fromUtf8("就绪"), "CAP", QString::fromUtf8("状态指示        "),
                          "NUM", "SCRL"}));
    // Raising the view's signal by hand tests its connection to the status bar without needing a
    // command or a port.
    emit frame.View()->statusText("Successful!");
    QCOMPARE(frame.Panes()->Status(), QString("Successful!"));
  }

  // A tip takes the message area's place while it shows: an error or the idle text that comes
  // meanwhile (pressing a toolbar button with the port closed does both) waits behind it, never
  // drawn over it.
  void tipsAndErrorsAreNeverDrawnOverEachOther() {
    Session session;
    MainWindow frame(session);
    frame.View()->Pacer().Stop();
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    MessageArea* area = frame.Panes()->Errors();
    QVERIFY(area->isVisible());
    // Stands for the tip of a toolbar button. QStatusBar hides its normal widgets while a
    // temporary message shows, and the message area must be among them.
    frame.Panes()->showMessage(QString::fromUtf8("连接温湿度终端"));
    QVERIFY(!area->isVisible());
    // With the port closed this command logs an error. The area has to store the text while
    // staying hidden, so both are checked.
    frame.ToolBar()->Actions().Kind(TerminalKind::Th)->trigger();
    QVERIFY(!area->Error().isEmpty());
    QVERIFY(!area->isVisible());
    frame.Panes()->clearMessage();
    QVERIFY(area->isVisible());
    // Once the tip is gone the area shows the error that arrived behind it, not the idle text.
    QCOMPARE(area->Whole(), area->Error());
  }

  // The red line tells of the newest state: the lost port coming back, or a command that
  // passed, takes an older error away.
  void aNewerStateClearsAnOlderError() {
    Session session;
    MainWindow frame(session);
    frame.View()->Pacer().Stop();
    MessageArea* area = frame.Panes()->Errors();
    // An error logged through the view also reaches the message area, which is how the test gets
    // an older error to clear.
    frame.View()->Log(LogSeverity::Error, QString::fromUtf8(">串口COM200已断开，等待重新连接..."));
    QVERIFY(!area->Error().isEmpty());
    // Emitted by hand with the port number named in the logged line. The window must react to the
    // signal itself, as this session never had a port open.
    emit session.portReconnected(200);
    QVERIFY(area->Error().isEmpty());
    QCOMPARE(area->Whole(), QString::fromUtf8(StatusPanes::kIdleText));

    // Puts a new error in place, because the reconnection has just cleared the first one and the
    // second case needs something to remove.
    frame.View()->Log(LogSeverity::Error, QString::fromUtf8(">写入失败"));
    QVERIFY(!area->Error().isEmpty());
    const Bytes reply = TerminalFrame(0xB0, 0xE4, {});  // the terminal confirms a reboot
    // The header repeats the frame's type and code, 0xB0 and 0xE4, and the two have to agree.
    // Emitting the signal skips the port and the frame reader.
    emit session.frameReceived(reply, FrameHeader{0xB0, 0xE4});
    QVERIFY(area->Error().isEmpty());
  }

  void logFontIsTheKaiFace() {
    QFontInfo info(LogFont());
    // QFontInfo gives the face actually found, while QFont would only repeat the name asked for. A
    // substitute font therefore fails here, and a suffix after the family name is accepted.
    QVERIFY2(info.family().startsWith("AR PL UKai"), qPrintable(info.family()));
    QCOMPARE(info.pointSize(), 15);
    QVERIFY(!info.bold());
  }

  void exitQuestionBoxWording() {
    // The box is built but never run, so its wording can be read without a modal loop.
    auto box = MakeExitQuestionBox(nullptr);
    QCOMPARE(box->windowTitle(), QString::fromUtf8("传感器终端配置工具!"));
    QCOMPARE(box->text(), QString::fromUtf8("此项操作将退出配置工具，您是否继续？"));
    QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
  }

  void answeringNoLeavesEverythingAsItWas() {
    Session session;
    MainWindow frame(session);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    int asked = 0;
    // Replaces the real box with a counter that refuses, so each way out can be seen to ask once.
    frame.SetExitQuestion([&](QWidget*) {
      ++asked;
      return false;
    });
    // Taken before the attempts, so that any line logged by a refused exit shows up as a
    // difference.
    const auto logBefore = LogEntries(*frame.View()->LogView());

    QVERIFY(!frame.close());                     // close box, Alt+F4
    frame.ToolBar()->Actions().exit->trigger();  // "退出"
    QCOMPARE(asked, 2);
    QVERIFY(frame.isVisible());
    QCOMPARE(frame.View()->ShownPage(), 0);
    QVERIFY(LogEntries(*frame.View()->LogView()) == logBefore);
  }

  void realBoxAnsweredNo() {
    Session session;
    MainWindow frame(session);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QString title;
    // Must be set before close(), which does not return until the box is answered. The timer fires
    // inside the box's own event loop and finds it as the active modal widget.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      // Copied out before the click, because the box may no longer exist once close() has
      // returned.
      title = box->windowTitle();
      box->button(QMessageBox::No)->click();
    });
    QVERIFY(!frame.close());
    QCOMPARE(title, QString::fromUtf8("传感器终端配置工具!"));
    QVERIFY(frame.isVisible());
  }

  void answeringYesCloses() {
    Session session;
    MainWindow frame(session);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    frame.SetExitQuestion([](QWidget*) { return true; });
    QVERIFY(frame.close());
    // Closing only hides the frame. It is a local object, so it can still be asked here and is
    // destroyed when the test ends.
    QVERIFY(!frame.isVisible());
  }
};

TARNWICK_QTEST(MainWindowTest)
#include "main_window_qtest.moc"

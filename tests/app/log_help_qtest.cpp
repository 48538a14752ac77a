// The log page's lines and colours, and the help page.
#include <QLabel>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include "app/app_test_support.h"
#include "decode/effects.h"
#include "fonts.h"
#include "help_page.h"
#include "log_page.h"
#include "main_window.h"
#include "pages/sensor_page.h"
#include "qt_test_registry.h"
#include "widgets/record_list.h"

using namespace tarnwick;
using namespace tarnwick::testing;

// Checks the log page and the help page, each on its own where possible and inside a main view
// where the view's part matters. The tests with a view stop its pacer first, so no tick adds
// anything behind their back. Log contents are read back as pairs of text and colour and compared
// with a list built by hand.
class LogHelpTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { InstallFonts(); }

  void viewGreetsWithFiveBlackLines() {
    Session session;
    MainView view(session);
    view.Pacer().Stop();
    const char* greeting[] = {">传感器终端配置工具,启动完成....",
                              ">请按以下步骤进行操作:", ">1、在串口配置页,打开设备串口",
                              ">2、选择相应的传感器", ">3、对传感器进行参数配置及测试"};
    // Built in two forms from the same lines: entries with their colour, and the plain text with a
    // line break after each line, the last one too.
    std::vector<LogEntry> expected;
    QString plain;
    for (const char* line : greeting) {
      expected.push_back({QString::fromUtf8(line), kBlackColour});
      plain += QString::fromUtf8(line) + "\n";
    }
    QVERIFY(LogEntries(*view.LogView()) == expected);
    // Each line ends with its own line break.
    QCOMPARE(view.LogView()->Edit()->toPlainText(), plain);
    QCOMPARE(view.ShownPage(), 0);
    // The view itself is never shown, so isVisible() would be false here. isVisibleTo() tells
    // whether the log page would appear if the view did.
    QVERIFY(view.LogView()->isVisibleTo(&view));
  }

  // A list left running for days keeps the newest rows the settings allow, and the log says
  // once that older rows left it.
  void aRecordListKeepsItsSetNumberOfRowsAndSaysSoOnce() {
    Session session;
    MainView view(session);
    view.Pacer().Stop();
    AppSettings settings;
    settings.recordListMaxRows = 100;
    // The limit is applied after the view was built, so it has to reach the lists of pages that
    // exist already.
    view.ApplySettings(settings);
    SensorPage* page = view.SensorPageAt(Page::Humidity);
    // Counted after the settings are applied, so the difference at the end comes from the inserted
    // rows alone.
    const auto before = LogEntries(*view.LogView()).size();
    // Rows 0 to 239 go in as three rounds of 80. The second and third rounds each go past the
    // limit of 100, which gives the notice a second chance to appear and so tests that it comes
    // once.
    for (int round = 0; round < 3; ++round) {
      for (int i = 0; i < 80; ++i) page->InsertRecord({std::to_string(round * 80 + i)});
      page->Records()->Model().Flush();
    }
    QCOMPARE(page->Records()->Model().rowCount(), 100);
    // The newest row is on top: row 0 holds 239, and row 99 holds 239 - 99 = 140.
    QCOMPARE(page->Records()->Model().Cell(0, 0), QString("239"));
    QCOMPARE(page->Records()->Model().Cell(99, 0), QString("140"));
    const auto entries = LogEntries(*view.LogView());
    QCOMPARE(entries.size(), before + 1);
    QCOMPARE(entries.back().text,
             QString::fromUtf8(">记录列表只保留最新的100条,更早的记录已移出列表(日志文件中仍有)"));
  }

  void eachLineKeepsItsOwnColourAndFace() {
    LogPage log;
    log.Append(LogSeverity::Error, "red");
    log.Append(LogSeverity::Normal, "black");
    log.Append(LogSeverity::Reply, "blue");
    const std::vector<LogEntry> expected = {
        {"red", kRedColour}, {"black", kBlackColour}, {"blue", kBlueColour}};
    QVERIFY(LogEntries(log) == expected);
    QTextCursor c(log.Edit()->document());
    // charFormat() describes the character before the cursor, so the cursor first steps over the
    // "r" of "red".
    c.movePosition(QTextCursor::NextCharacter);
    const QTextCharFormat f = c.charFormat();
    QCOMPARE(f.fontPointSize(), 15.0);
    QCOMPARE(f.fontFamilies().toStringList().value(0), QString::fromUtf8("楷体"));
    QVERIFY(f.fontWeight() == QFont::Normal);
  }

  void typedTextStaysAndNextLineGoesAtTheVeryEnd() {
    LogPage log;
    log.Append(LogSeverity::Normal, "one");
    // The user clicks at the start and types, then leaves text after the last line break.
    QTextCursor c(log.Edit()->document());
    // The widget's own cursor now sits at the start, and typing leaves it after "ab". The next
    // line must not be written there.
    log.Edit()->setTextCursor(c);
    QTest::keyClicks(log.Edit(), "ab");
    // A second cursor on the document adds the trailing text without moving the widget's own
    // cursor.
    QTextCursor end(log.Edit()->document());
    end.movePosition(QTextCursor::End);
    end.insertText("typed");
    log.Append(LogSeverity::Error, "two");
    // The text grows from "one\n" to "abone\n", then "abone\ntyped". The new line continues
    // straight after "typed", with no break put in between.
    QCOMPARE(log.Edit()->toPlainText(), QString("abone\ntypedtwo\n"));
  }

  void longLogScrollsToTheLastLine() {
    LogPage log;
    log.resize(600, 200);
    log.show();
    QVERIFY(QTest::qWaitForWindowExposed(&log));
    for (int i = 0; i < 500; ++i) log.Append(LogSeverity::Normal, QString("line %1").arg(i));
    QScrollBar* bar = log.Edit()->verticalScrollBar();
    // The scroll range may settle only after a later layout, hence the retry. A maximum above 0 is
    // required because a bar with no range would satisfy 0 == 0 without any scrolling.
    QTRY_VERIFY(bar->maximum() > 0 && bar->value() == bar->maximum());
    QCOMPARE(LogEntries(log).size(), std::size_t{500});  // nothing dropped
  }

  void helpShowsIconAndFiveLines() {
    HelpPage help;
    QCOMPARE(help.windowTitle(), QString::fromUtf8("关于 Tarnwick"));
    auto* icon = help.findChild<QLabel*>("programIcon");
    QVERIFY(icon && !icon->pixmap().isNull());
    QCOMPARE(help.InfoLines().size(), 5);
    // The title's v1.7 is the terminal family's; the program's own version is named apart.
    QCOMPARE(help.InfoLines()[1], QString::fromUtf8("传感器配置工具 v1.7 (终端系列的版本)"));
    // Only the shape is fixed, three numbers with dots between them, so a new program version does
    // not break the test.
    QVERIFY2(QRegularExpression(QString::fromUtf8("^Tarnwick 程序版本 \\d+\\.\\d+\\.\\d+$"))
                 .match(help.InfoLines()[2])
                 .hasMatch(),
             qPrintable(help.InfoLines()[2]));
    // The labels are found by object name, info0 to info4, and must follow the order of
    // InfoLines().
    for (int i = 0; i < 5; ++i) {
      auto* line = help.findChild<QLabel*>(QString("info%1").arg(i));
      QVERIFY(line);
      QCOMPARE(line->text(), help.InfoLines()[i]);
    }
  }

  // The maker named on the help page is the one in the main window's title.
  void helpNamesTheMakerOfTheTitle() {
    HelpPage help;
    const QString title = QString::fromUtf8(MainWindow::kTitle);
    QVERIFY(title.contains("Korvessa"));
    QVERIFY(help.InfoLines()[0].contains("Korvessa"));
    // Searches for the longer two-word form, because the first of those words stands on the
    // version line as the program's name.
    for (const QString& line : help.InfoLines()) {
      QVERIFY2(!line.contains(QString::fromUtf8("塔恩维克")), qPrintable(line));
      QVERIFY2(!line.contains("Tarnwick Sensing"), qPrintable(line));
    }
  }

  void helpIgnoresEnterAndEscape() {
    HelpPage help;
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
      QTest::keyClick(&help, key);
      QVERIFY(help.isVisible());
      // A result of 0 is both the starting value and QDialog::Rejected, so this catches a dialog
      // accepted by Enter, while the visibility check above catches one dismissed by Escape.
      QCOMPARE(help.result(), 0);
    }
    help.close();  // the close box only hides it
    QVERIFY(!help.isVisible());
  }

  void helpCommandCreatesOnceAndShowsAgain() {
    Session session;
    MainView view(session);
    view.Pacer().Stop();
    QVERIFY(view.Help() == nullptr);
    view.OnHelp();
    HelpPage* first = view.Help();
    QVERIFY(first && first->isVisible());
    // Closing must hide the page without deleting it: the view hands out the same pointer again
    // below, and the test goes on using it.
    first->close();
    view.OnHelp();
    QCOMPARE(view.Help(), first);
    QVERIFY(first->isVisible());
  }
};

TARNWICK_QTEST(LogHelpTest)
#include "log_help_qtest.moc"

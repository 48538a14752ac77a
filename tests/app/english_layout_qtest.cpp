// The window in English: the main window at the tool's width and the app's popups show every
// label and button whole, and the app's own texts (toolbar, status bar, log, port settings,
// help) carry no Chinese left over; the main window's title keeps its own text. Qt's own texts
// are English too. With TARNWICK_SCREENSHOT_DIR set, each popup is saved there as
// screenshot-en-<name>.png.
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include "app/app_test_support.h"
#include "fonts.h"
#include "gui/clipped_widgets.h"
#include "gui/pages/page_widget_test_support.h"
#include "help_page.h"
#include "interface_language.h"
#include "main_window.h"
#include "pages/humidity_page.h"
#include "port_settings_dialog.h"
#include "qt_test_registry.h"
#include "status_panes.h"
#include "text_toolbar.h"
#include "widgets/record_list.h"
#include "widgets/station_panel.h"

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

bool HasChinese(const QString& text) {
  static const QRegularExpression han(QStringLiteral("\\p{Han}"));
  return text.contains(han);
}

// The visible labels' and buttons' texts of `window` that are still Chinese.
QStringList ChineseTexts(const QWidget& window) {
  QStringList out;
  for (QWidget* w : window.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&window)) continue;
    QString text;
    if (auto* label = qobject_cast<QLabel*>(w)) text = label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) text = button->text();
    if (HasChinese(text)) out << text;
  }
  return out;
}

}  // namespace

class EnglishLayoutTest : public QObject {
  Q_OBJECT
  SettingsSandbox settings_;

  struct Window {
    Session session;
    MainWindow frame{session};
    Window() {
      frame.SetExitQuestion([](QWidget*) { return true; });
      frame.show();
      frame.View()->Pacer().Stop();
    }
  };

 private slots:
  void mainWindowFitsAtItsWidth() {
    Window w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.frame));
    QCOMPARE(w.frame.width(), 600);
    QCoreApplication::processEvents();
    QVERIFY2(Clipped(w.frame).isEmpty(), qPrintable(Clipped(w.frame)));
    QVERIFY2(ChineseTexts(w.frame).isEmpty(), qPrintable(ChineseTexts(w.frame).join(" | ")));

    QStringList tips;
    for (QAction* a : w.frame.ToolBar()->actions()) {
      if (HasChinese(a->toolTip()) || HasChinese(a->statusTip())) tips << a->statusTip();
    }
    QVERIFY2(tips.isEmpty(), qPrintable(tips.join(" | ")));
    QCOMPARE(w.frame.ToolBar()->actions().first()->text(), QString("Serial"));

    const std::vector<LogEntry> lines = LogEntries(*w.frame.View()->LogView());
    QVERIFY(!lines.empty());
    for (const LogEntry& line : lines) QVERIFY2(!HasChinese(line.text), qPrintable(line.text));

    // The window's lower part, status bar included, as screenshot-en-status-bar.png with
    // TARNWICK_SCREENSHOT_DIR set.
    const QString dir = qEnvironmentVariable("TARNWICK_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
      const QRect bar = w.frame.statusBar()->geometry();
      const QRect lower(0, bar.top() - 60, w.frame.width(), bar.height() + 60);
      QVERIFY(w.frame.grab(lower).save(QDir(dir).filePath("screenshot-en-status-bar.png")));
    }
  }

  // Every state a report can have shows whole in the page's record list, in its column and in
  // sight without scrolling sideways, and so do the headings; "Humidity alarm" ran past the
  // list's right edge.
  void recordListsShowEveryStateWhole_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<std::vector<Bytes>>("reports");
    QTest::newRow("temperature/humidity")
        << static_cast<int>(Page::Humidity)
        << std::vector<Bytes>{TerminalFrame(0xB0, 0xE3, TextPayload("TH-V2.31")),
                              TerminalFrame(0xB0, 0x01, Hex("00 24 00 FA 02 58")),
                              TerminalFrame(0xB0, 0x82, Hex("00 23 FF 9C 02 58")),
                              TerminalFrame(0xB0, 0x83, Hex("00 23 00 FA 03 84")),
                              TerminalFrame(0xB0, 0xE8, Hex("00 24 00 FB 02 5A"))};
    QTest::newRow("smoke") << static_cast<int>(Page::Smoke)
                           << std::vector<Bytes>{TerminalFrame(0xB1, 0xE3, TextPayload("SMK-V1.4")),
                                                 TerminalFrame(0xB1, 0x01, Hex("00 24")),
                                                 TerminalFrame(0xB1, 0x02, Hex("00 23")),
                                                 TerminalFrame(0xB1, 0x03, Hex("00 24"))};
  }
  void recordListsShowEveryStateWhole() {
    QFETCH(int, page);
    QFETCH(std::vector<Bytes>, reports);
    Window w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.frame));
    MainView& view = *w.frame.View();
    for (const Bytes& report : reports) Deliver(view, report);
    QCOMPARE(view.ShownPage(), page);
    RecordList* list = view.SensorPageAt(static_cast<Page>(page))->Records();
    list->Model().Flush();
    QCoreApplication::processEvents();
    QCOMPARE(list->Model().rowCount(), static_cast<int>(reports.size()) - 1);  // not the version
    QVERIFY2(ClippedCells(*list).isEmpty(), qPrintable(ClippedCells(*list)));
  }

  // The red line for a sensor chosen before any port is open.
  void errorLineIsEnglish() {
    Window w;
    w.frame.View()->OnSensorPage(Page::Humidity);  // no port open
    const std::vector<LogEntry> lines = LogEntries(*w.frame.View()->LogView());
    QCOMPARE(lines.back().colour, kRedColour);
    QVERIFY2(!HasChinese(lines.back().text), qPrintable(lines.back().text));
    QVERIFY(lines.back().text.startsWith(">"));

    // The status bar shows it beside its panes, none of them cut (a long line is elided, whole
    // in its tooltip).
    QVERIFY(QTest::qWaitForWindowExposed(&w.frame));
    QCoreApplication::processEvents();
    QVERIFY2(Clipped(*w.frame.statusBar()).isEmpty(), qPrintable(Clipped(*w.frame.statusBar())));
  }

  void popupsFit_data() {
    QTest::addColumn<QString>("popup");
    QTest::addColumn<bool>("appOnly");  // every text of it belongs to the app layer
    QTest::newRow("serial") << "serial" << true;
    QTest::newRow("help") << "help" << true;
    QTest::newRow("station") << "station" << false;
  }
  void popupsFit() {
    QFETCH(QString, popup);
    QFETCH(bool, appOnly);
    Window w;
    MainView& view = *w.frame.View();
    QWidget* shown = nullptr;
    if (popup == "serial") {
      view.OnSerialSetup();
      shown = view.PortSettings();
    } else if (popup == "help") {
      view.OnHelp();
      shown = view.Help();
    } else {
      view.OnStationMode(view.TypedPage<HumidityPage>());
      shown = view.StationWindow();
    }
    QVERIFY(shown);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    QCoreApplication::processEvents();
    QVERIFY2(Clipped(*shown).isEmpty(), qPrintable(Clipped(*shown)));
    if (appOnly) {
      QVERIFY2(ChineseTexts(*shown).isEmpty(), qPrintable(ChineseTexts(*shown).join(" | ")));
      QVERIFY2(!HasChinese(shown->windowTitle()), qPrintable(shown->windowTitle()));
    }
    const QString dir = qEnvironmentVariable("TARNWICK_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
      QVERIFY(shown->grab().save(QDir(dir).filePath("screenshot-en-" + popup + ".png")));
    }
    shown->close();
  }

  void qtTextsAreEnglish() {
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Ok)->text(), QString("OK"));
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QString("Cancel"));
  }
};

namespace {

int RunInEnglish(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallFonts();
  InstallInterfaceLanguage(app, InterfaceLanguage::English);
  EnglishLayoutTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace

TARNWICK_QTEST_MAIN(EnglishLayoutTest, RunInEnglish)

#include "english_layout_qtest.moc"

// The temperature/humidity, smoke and angle pages in the real main window, at the tool's
// 600-pixel width, in Chinese and in English: every label, button and field is shown whole and
// inside its page. With TARNWICK_SCREENSHOT_DIR set, each page is also saved there as
// screenshot-<name>.png.
#include <QDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <memory>

#include "app/app_test_support.h"
#include "fonts.h"
#include "gui/clipped_widgets.h"
#include "main_window.h"
#include "page_widget_test_support.h"
#include "pages/sensor_page.h"
#include "qt_test_registry.h"
#include "tick_pacer.h"
#include "widgets/record_list.h"
#include "widgets/record_list_columns.h"

using namespace tarnwick;
using namespace tarnwick::testing;

class PageLayoutTest : public QObject {
  Q_OBJECT
  SettingsSandbox settings_;

 private slots:
  void initTestCase() {
    InstallFonts();
    settings_.Set("nb/smoke_server", "10.1.2.3");
  }

  // Each page in Chinese and in English: English words are longer, and the page must still fit.
  void pagesShowEverythingWhole_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("page");
    QTest::addColumn<std::vector<Bytes>>("frames");
    QTest::addColumn<bool>("english");
    struct PageFrames {
      const char* name;
      int page;
      std::vector<Bytes> frames;
    };
    const PageFrames pages[] = {
        {"humidity",
         1,
         {TerminalFrame(0xB0, 0xE3, TextPayload("TH-V2.31")),
          TerminalFrame(0xB0, 0x01, Hex("00 24 00 FA 02 58")),
          TerminalFrame(0xB0, 0x82, Hex("00 23 FF 9C 02 58")),
          TerminalFrame(0xB0, 0x01, Hex("00 24 00 FB 02 5A"))}},
        {"smoke",
         2,
         {TerminalFrame(0xB1, 0xE3, TextPayload("SMK-V1.4")),
          TerminalFrame(0xB1, 0x01, Hex("00 24")), TerminalFrame(0xB1, 0x03, Hex("00 24")),
          TerminalFrame(0xB1, 0x02, Hex("00 23"))}},
        {"angle",
         3,
         {TerminalFrame(0xB2, 0xE3, TextPayload("ANG-V3.0")),
          TerminalFrame(0xB2, 0x01, Hex("00 24 00 05")),
          TerminalFrame(0xB2, 0x02, Hex("00 2D 00 24"))}},
    };
    for (bool english : {false, true}) {
      for (const PageFrames& p : pages) {
        const QString name = QString::fromLatin1(p.name) + (english ? "-en" : "");
        QTest::newRow(qPrintable(name)) << name << p.page << p.frames << english;
      }
    }
  }
  void pagesShowEverythingWhole() {
    QFETCH(QString, name);
    QFETCH(int, page);
    QFETCH(std::vector<Bytes>, frames);
    QFETCH(bool, english);
    // Installed before the window is made, as the program does; removed again on return.
    // The pages' texts and the window's own (toolbar, status bar), as the program loads them.
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/i18n/tarnwick_gui_en.qm")));
    QTranslator appTranslator;
    QVERIFY(appTranslator.load(QStringLiteral(":/i18n/tarnwick_app_en.qm")));
    const auto remove = [](QTranslator* t) { QCoreApplication::removeTranslator(t); };
    const std::unique_ptr<QTranslator, decltype(remove)> installed(
        english && QCoreApplication::installTranslator(&translator) ? &translator : nullptr,
        remove);
    const std::unique_ptr<QTranslator, decltype(remove)> appInstalled(
        english && QCoreApplication::installTranslator(&appTranslator) ? &appTranslator : nullptr,
        remove);
    QCOMPARE(installed != nullptr, english);
    QCOMPARE(appInstalled != nullptr, english);
    Session session;
    MainWindow frame(session);
    frame.SetExitQuestion([](QWidget*) { return true; });
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    MainView& view = *frame.View();
    view.Pacer().Stop();
    for (const Bytes& f : frames) Deliver(view, f);
    Deliver(view, frames.front());  // the version again, now into the page on show
    QCOMPARE(view.ShownPage(), page);
    QCOMPARE(frame.width(), 600);
    QWidget& shown = *view.SensorPageAt(static_cast<Page>(page));
    QCoreApplication::processEvents();
    QVERIFY2(Clipped(shown).isEmpty(), qPrintable(Clipped(shown)));
    // The reports' rows show whole; in Chinese the columns keep the widths they are given.
    RecordList& list = *view.SensorPageAt(static_cast<Page>(page))->Records();
    list.Model().Flush();
    QCoreApplication::processEvents();
    QVERIFY(list.Model().rowCount() > 0);
    QVERIFY2(ClippedCells(list).isEmpty(), qPrintable(ClippedCells(list)));
    if (!english) {
      TerminalKind kind{};
      for (const KindInfo& info : kKindTable) {
        if (PageOf(info.kind) == static_cast<Page>(page)) kind = info.kind;
      }
      const std::vector<RecordColumn> columns = record_columns::Of(kind);
      for (int c = 0; c < list.Model().columnCount(); ++c) {
        if (!columns[c].widest) QCOMPARE(list.columnWidth(c), columns[c].width);
      }
    }

    const QString dir = qEnvironmentVariable("TARNWICK_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
      QVERIFY(frame.grab().save(QDir(dir).filePath("screenshot-" + name + ".png")));
    }
  }
};

TARNWICK_QTEST(PageLayoutTest)
#include "page_layout_qtest.moc"

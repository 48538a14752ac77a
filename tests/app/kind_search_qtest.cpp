// A page's probe that finds a terminal of another kind on the port: the view names the kind and
// offers its page, on the session's clock (the tests set it and call the tick).
#include <QDir>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <atomic>

#include "app/app_test_support.h"
#include "fonts.h"
#include "main_window.h"
#include "pages/sensor_page.h"
#include "protocol/control_ids.h"
#include "protocol/frame_types.h"
#include "qt_test_registry.h"
#include "status_panes.h"
#include "widgets/message_area.h"

using namespace tarnwick;
using namespace tarnwick::testing;
using std::chrono::milliseconds;

namespace {

const QString kThOnPort = QString::fromUtf8(">COM7 上是温湿度终端");

// The main window on a clock the test moves, with its pacer stopped.
struct Window {
  ClockedSession session;
  PtyCom pty{session};
  MainWindow frame{session};
  MainView& view = *frame.View();
  const milliseconds start = session.now.load();

  Window() {
    frame.SetExitQuestion([](QWidget*) { return true; });
    view.Pacer().Stop();
    view.SetReplyTimeout(milliseconds{3000});
  }
  // Runs the 10 ms ticks up to `sinceStart` on the clock, as the pacer would.
  void At(milliseconds sinceStart) {
    while (session.now.load() - start < sinceStart) Tick(view, 1);
  }
  bool Logged(const QString& text, const QColor& colour) const {
    const auto log = LogEntries(*view.LogView());
    return std::find(log.begin(), log.end(), LogEntry{text, colour}) != log.end();
  }
  // The next command the view wrote: its frame type and code.
  std::pair<int, int> NextCommand() {
    const Bytes frame = pty.ReadMaster(11);
    if (frame.size() < 11) return {-1, -1};
    return {frame[5], frame[6]};
  }
};

// With TARNWICK_SCREENSHOT_DIR set: the main window with the offer over its middle, as
// screenshot-wrong-kind.png.
void SaveScreenshot(QWidget& frame, QWidget& offer) {
  const QString dir = qEnvironmentVariable("TARNWICK_SCREENSHOT_DIR");
  if (dir.isEmpty()) return;
  frame.show();
  offer.adjustSize();
  QPixmap picture = frame.grab();
  const QPixmap box = offer.grab();
  QPainter painter(&picture);
  painter.drawPixmap((picture.width() - box.width()) / 2, (picture.height() - box.height()) / 2,
                     box);
  painter.end();
  QVERIFY(picture.save(QDir(dir).filePath("screenshot-wrong-kind.png")));
}

const Bytes kThReport = TerminalFrame(frame_type::kHumidity, frame_code::kReport1,
                                      {0x00, 0x24, 0x00, 0xFA, 0x03, 0xE8});

}  // namespace

class KindSearchTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { InstallFonts(); }

  // The terminal reports while the smoke page's probe waits: the report names it at once, long
  // before the probe's time is up, and its row lands in its own page.
  void aReportOfAnotherKindNamesItWithinTheProbesTime() {
    Window w;
    QVERIFY(w.pty.Ok() && w.pty.OpenPort());
    w.view.OnSensorPage(Page::Smoke);
    QCOMPARE(w.NextCommand(),
             std::make_pair(int{frame_type::kSmoke}, int{frame_code::kReadVersion}));
    w.At(milliseconds{50});
    Receive(w.session, kThReport);
    w.At(milliseconds{100});
    QVERIFY(w.Logged(kThOnPort, kRedColour));
    QVERIFY(!w.view.SearchingKind());
    QCOMPARE(w.frame.Panes()->Errors()->Error(), kThOnPort.mid(1));
    QMessageBox* offer = w.view.KindOffer();
    QVERIFY(offer && offer->isVisible());
    QVERIFY(offer->text().contains(QString::fromUtf8("COM7 上是温湿度终端")));
    QVERIFY(offer->text().contains(QString::fromUtf8("“温度”")));
    SaveScreenshot(w.frame, *offer);
    w.view.SensorPageAt(Page::Humidity)->Records()->Model().Flush();
    QCOMPARE(w.view.SensorPageAt(Page::Humidity)->Records()->Model().rowCount(), 1);
    // Nothing else is asked of the terminal.
    QVERIFY(w.pty.MasterQuiet(50));

    // "切换" chooses the temperature page, probe and all.
    qobject_cast<QPushButton*>(offer->defaultButton())->click();
    QCOMPARE(w.NextCommand(),
             std::make_pair(int{frame_type::kHumidity}, int{frame_code::kReadVersion}));
    Receive(w.session,
            TerminalFrame(frame_type::kHumidity, frame_code::kReadVersion, TextPayload("TH-1.0")));
    w.At(milliseconds{200});
    QCOMPARE(w.view.ShownPage(), static_cast<int>(Page::Humidity));
  }

  // A quiet terminal: each other kind is asked in turn, one ask a spacing apart, and the
  // answer to the view's own ask is not taken as a connection (no page change, no version).
  void aQuietTerminalIsAskedKindByKind() {
    Window w;
    QVERIFY(w.pty.Ok() && w.pty.OpenPort());
    w.view.OnSensorPage(Page::Angle);
    QCOMPARE(w.NextCommand(),
             std::make_pair(int{frame_type::kAngle}, int{frame_code::kReadVersion}));
    w.At(milliseconds{590});
    QVERIFY(w.pty.MasterQuiet(30));
    w.At(milliseconds{600});
    QCOMPARE(w.NextCommand(),
             std::make_pair(int{frame_type::kHumidity}, int{frame_code::kReadVersion}));
    w.At(milliseconds{1200});
    QCOMPARE(w.NextCommand(),
             std::make_pair(int{frame_type::kSmoke}, int{frame_code::kReadVersion}));
    const int shown = w.view.ShownPage();
    QCOMPARE(shown, static_cast<int>(Page::Angle));
    Receive(w.session,
            TerminalFrame(frame_type::kSmoke, frame_code::kReadVersion, TextPayload("SMOKE-2.0")));
    w.At(milliseconds{1400});
    QVERIFY(w.Logged(QString::fromUtf8(">COM7 上是烟感终端"), kRedColour));
    QCOMPARE(w.view.ShownPage(), shown);
    QVERIFY(w.view.SensorPageAt(Page::Smoke)->ControlText(smoke_ids::kVersionOrSignal).isEmpty());
    QVERIFY(w.view.KindOffer() && w.view.KindOffer()->isVisible());
  }

  void noTerminalAtAllIsSaidOnceEveryKindWasAsked() {
    Window w;
    QVERIFY(w.pty.Ok() && w.pty.OpenPort());
    w.view.OnSensorPage(Page::Humidity);
    w.At(milliseconds{600 * 4 + 3000 - 10});
    QVERIFY(w.view.SearchingKind());
    w.At(milliseconds{600 * 4 + 3000});
    QVERIFY(!w.view.SearchingKind());
    QVERIFY(
        w.Logged(QString::fromUtf8(">COM7 上没有终端应答(每一种终端的版本都已询问)"), kRedColour));
    QVERIFY(!w.view.KindOffer());
  }

  // The terminal of the page answers: nothing more is asked or said.
  void theRightKindEndsTheSearchQuietly() {
    Window w;
    QVERIFY(w.pty.Ok() && w.pty.OpenPort());
    w.view.OnSensorPage(Page::Smoke);
    (void)w.NextCommand();
    Receive(w.session,
            TerminalFrame(frame_type::kSmoke, frame_code::kReadVersion, TextPayload("SMOKE-2.0")));
    w.At(milliseconds{400});
    QVERIFY(!w.view.SearchingKind());
    QCOMPARE(w.view.ShownPage(), static_cast<int>(Page::Smoke));
    w.At(milliseconds{9000});
    QVERIFY(w.pty.MasterQuiet(30));
    QVERIFY(!w.view.KindOffer());
  }

  // A command of the user's own takes the line: the search's asks would cross it.
  void aPageCommandEndsTheSearch() {
    Window w;
    QVERIFY(w.pty.Ok() && w.pty.OpenPort());
    w.view.OnSensorPage(Page::Angle);
    (void)w.NextCommand();
    w.At(milliseconds{300});
    QCOMPARE(w.view.ShownPage(), static_cast<int>(Page::Angle));
    QPushButton* version = nullptr;
    for (QPushButton* b : w.view.SensorPageAt(Page::Angle)->findChildren<QPushButton*>()) {
      if (b->text() == QString::fromUtf8("读版本")) version = b;
    }
    QVERIFY(version);
    version->click();
    QVERIFY(!w.view.SearchingKind());
  }
};

TARNWICK_QTEST(KindSearchTest)
#include "kind_search_qtest.moc"

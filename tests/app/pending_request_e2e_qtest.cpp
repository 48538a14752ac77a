// The real window against the terminal simulator, with the view's own timer and clock: a reply
// the terminal drops ends in "无应答", and a terminal that goes away while a command waits is
// reported on the page's status pane and in the strip; the window keeps working after both.
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "app/app_test_support.h"
#include "fonts.h"
#include "main_window.h"
#include "pages/humidity_page.h"
#include "qt_test_registry.h"
#include "status_panes.h"
#include "text_toolbar.h"
#include "widgets/message_area.h"

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

constexpr int kWaitMs = 20000;

QPushButton* Button(const QWidget& page, const char* text) {
  for (QPushButton* b : page.findChildren<QPushButton*>()) {
    if (b->text() == QString::fromUtf8(text)) return b;
  }
  return nullptr;
}

// A simulated temperature/humidity terminal as COMn in a private ports folder.
class Simulator {
 public:
  Simulator(int com, const QStringList& extra) : com_(com) {
    qputenv("TARNWICK_PORTS_DIR", ports_.path().toLocal8Bit());
    process_.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    process_.start(Program(), QStringList{"--kind", "th", "--com", QString::number(com)} + extra);
  }
  ~Simulator() {
    process_.terminate();
    process_.waitForFinished(5000);
    qunsetenv("TARNWICK_PORTS_DIR");
  }
  static QString Program() { return QString(TARNWICK_BINARY_DIR) + "/tarnwick-sim"; }
  bool Ready() {
    return process_.waitForStarted() &&
           QTest::qWaitFor([this] { return QFileInfo(Link()).isSymLink(); }, kWaitMs);
  }
  QString Link() const { return QString("%1/com%2").arg(ports_.path()).arg(com_); }
  QProcess& Process() { return process_; }

 private:
  int com_;
  QTemporaryDir ports_;
  QProcess process_;
};

struct Window {
  MainWindow frame;
  MainView& view;
  explicit Window(Session& session) : frame(session), view(*frame.View()) {
    frame.SetExitQuestion([](QWidget*) { return true; });
    frame.show();
  }
  QString Status() const { return frame.Panes()->Status(); }
  QString Strip() const { return frame.Panes()->Errors()->Error(); }
  bool RedLineWith(const QString& a, const QString& b) const {
    for (const LogEntry& e : LogEntries(*view.LogView())) {
      if (e.colour == kRedColour && e.text.contains(a) && e.text.contains(b)) return true;
    }
    return false;
  }
};

}  // namespace

class PendingRequestEndToEndTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    InstallFonts();
    if (!QFileInfo(Simulator::Program()).isExecutable()) QSKIP("tarnwick-sim is not built");
  }

  void droppedReplyEndsInNoAnswerAndTheNextCommandWorks() {
    constexpr int kCom = 231;
    Simulator sim(kCom, {"--drop-reply", "1"});
    QVERIFY(sim.Ready());
    Session session;
    Window w(session);
    QVERIFY(QTest::qWaitForWindowExposed(&w.frame));
    QCOMPARE(session.Open(kCom, 9600, Parity::None), SerialStatus::Ok);

    QPushButton* read = Button(*w.view.TypedPage<HumidityPage>(), "Read");
    read->click();
    QCOMPARE(w.Status(), QString("...."));
    QTRY_COMPARE_WITH_TIMEOUT(w.Status(), QString::fromUtf8("无应答"), kWaitMs);
    QVERIFY(w.RedLineWith(QString::fromUtf8("“Read”"), QString::fromUtf8("无应答")));
    QVERIFY(w.Strip().contains(QString::fromUtf8("无应答")));

    read->click();  // the second reply is not dropped
    QVERIFY(w.Strip().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(w.Status(), QString("Successful!"), kWaitMs);
    QVERIFY(!w.view.Request().Pending());
    session.Close();
  }

  void terminalGoneWhileACommandWaits() {
    constexpr int kCom = 232;
    Simulator sim(kCom, {"--drop-reply", "1"});
    QVERIFY(sim.Ready());
    Session session;
    Window w(session);
    QVERIFY(QTest::qWaitForWindowExposed(&w.frame));
    // Long enough that only the loss of the port can end the wait.
    w.view.SetReplyTimeout(std::chrono::milliseconds{600000});
    QCOMPARE(session.Open(kCom, 9600, Parity::None), SerialStatus::Ok);

    Button(*w.view.TypedPage<HumidityPage>(), "Read")->click();
    QCOMPARE(w.Status(), QString("...."));
    sim.Process().terminate();  // the terminal's line closes: the port vanishes
    QTRY_COMPARE_WITH_TIMEOUT(w.Status(), QString::fromUtf8("串口已断开"), kWaitMs);
    QVERIFY(!session.IsOpen());
    QVERIFY(!w.view.Request().Pending());
    QVERIFY(w.RedLineWith(QString::fromUtf8("“Read”"), QString::fromUtf8("串口已断开")));
    QVERIFY(!w.Strip().isEmpty());

    // Nothing froze: the strip leads to the log, and a command now says the port is closed.
    QTest::mouseClick(w.frame.Panes()->Errors(), Qt::LeftButton);
    QCOMPARE(w.view.ShownPage(), 0);
    Button(*w.view.TypedPage<HumidityPage>(), "Read")->click();
    QCOMPARE(w.Status(), QString::fromUtf8("串口未打开"));
  }
};

TARNWICK_QTEST(PendingRequestEndToEndTest)
#include "pending_request_e2e_qtest.moc"

// Reports that stream in 10 ms apart over a pseudo-terminal, with the window's own timer
// running: every one becomes a row, in order, and every alarm among them is acknowledged, also
// while a workbook of 100 000 rows is being written.
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <thread>

#include "app/app_test_support.h"
#include "pages/humidity_page.h"
#include "qt_test_registry.h"
#include "widgets/record_exporter.h"

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

constexpr int kReports = 300;
constexpr auto kSpacing = std::chrono::milliseconds(10);

std::array<std::uint8_t, 4> Address(int i) {
  const auto a = static_cast<std::uint32_t>(100000 + i);
  return {static_cast<std::uint8_t>(a >> 24), static_cast<std::uint8_t>(a >> 16),
          static_cast<std::uint8_t>(a >> 8), static_cast<std::uint8_t>(a)};
}

// Every seventh report is a temperature alarm, the rest are plain reports.
bool IsAlarm(int i) {
  return i % 7 == 3;
}

Bytes Report(int i) {
  return TerminalFrame(0xB0, IsAlarm(i) ? 0x82 : 0x01, {0x00, 0x24, 0x00, 0xFA, 0x03, 0xE8},
                       Address(i));
}

Bytes Acknowledgement(int i) {
  const auto a = Address(i);
  return {0x5E, a[0], a[1], a[2], a[3], 0x16};
}

// Writes the reports at their spacing from its own thread and collects what the tool sends
// back meanwhile, until every alarm is answered or the limit passes.
class Terminal {
 public:
  explicit Terminal(PtyCom& pty) : pty_(pty) {}
  ~Terminal() { Join(); }

  void Start() {
    thread_ = std::thread([this] {
      auto next = std::chrono::steady_clock::now();
      for (int i = 0; i < kReports; ++i) {
        std::this_thread::sleep_until(next);  // the terminal's pacing, not a wait for the tool
        if (!pty_.WriteMaster(Report(i))) return;
        next += kSpacing;
        Collect(0);
      }
      const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (answers_.size() < Expected().size() && std::chrono::steady_clock::now() < limit) {
        Collect(100);
      }
      done_ = true;
    });
  }
  void Join() {
    if (thread_.joinable()) thread_.join();
  }
  bool Done() const { return done_; }
  const Bytes& Answers() const { return answers_; }  // after Join()

  static Bytes Expected() {
    Bytes all;
    for (int i = 0; i < kReports; ++i) {
      if (!IsAlarm(i)) continue;
      const Bytes ack = Acknowledgement(i);
      all.insert(all.end(), ack.begin(), ack.end());
    }
    return all;
  }

 private:
  void Collect(int waitMs) {
    if (pty_.MasterQuiet(waitMs)) return;
    const Bytes got = pty_.ReadMaster(1);
    answers_.insert(answers_.end(), got.begin(), got.end());
  }

  PtyCom& pty_;
  std::thread thread_;
  Bytes answers_;
  std::atomic<bool> done_{false};
};

QString AddressText(int i) {
  return QString::number(100000 + i).rightJustified(8, '0');
}

// The first column from the top down, as far as `count` rows.
QStringList Addresses(const RecordListModel& model, int count) {
  QStringList out;
  for (int r = 0; r < count && r < model.rowCount(); ++r) {
    out << model.data(model.index(r, 0), Qt::DisplayRole).toString();
  }
  return out;
}

QStringList NewestFirst() {
  QStringList out;
  for (int i = kReports - 1; i >= 0; --i) out << AddressText(i);
  return out;
}

}  // namespace

class ReportStreamTest : public QObject {
  Q_OBJECT
 private slots:
  void everyReportBecomesARowAndEveryAlarmIsAnswered() {
    Session session;
    MainView view(session);
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    const RecordListModel& model = view.SensorPageAt(Page::Humidity)->Records()->Model();

    Terminal terminal(pty);
    terminal.Start();
    QVERIFY(QTest::qWaitFor([&] { return terminal.Done(); }, 90000));
    terminal.Join();
    QTRY_COMPARE_WITH_TIMEOUT(model.rowCount(), kReports, 30000);
    QCOMPARE(Addresses(model, kReports), NewestFirst());
    QCOMPARE(terminal.Answers(), Terminal::Expected());
    QCOMPARE(session.Framing().DroppedBytes(), 0u);
  }

  void theSameWhileAWorkbookOfAHundredThousandRowsIsWritten() {
    Session session;
    MainView view(session);
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    auto& page = *static_cast<HumidityPage*>(view.SensorPageAt(Page::Humidity));
    RecordListModel& model = page.Records()->Model();
    constexpr int kOld = 100000;
    for (int i = 0; i < kOld; ++i) {
      model.InsertTop(
          {"00000001", "2024-05-01 08:00:00:000", "3.6v", "25.0℃", "100.0RH", "正常上报"});
    }

    QTemporaryDir dir;
    auto* exporter = page.findChild<RecordExporter*>();
    QVERIFY(exporter);
    const QString path = dir.filePath("records.xlsx");
    exporter->SetPathChooser([&](QWidget*) { return path; });
    int outcomes = 0;
    bool written = false;
    exporter->SetMessageSink([&](QWidget*, bool ok, const QString&, const QString&) {
      ++outcomes;
      written = ok;
    });
    exporter->Export();
    QVERIFY(exporter->Busy());

    Terminal terminal(pty);
    terminal.Start();
    QVERIFY(QTest::qWaitFor([&] { return terminal.Done(); }, 90000));
    terminal.Join();
    QTRY_VERIFY2_WITH_TIMEOUT(
        Addresses(model, kReports) == NewestFirst(),
        qPrintable(QString("reports listed %1 of %2, bytes dropped %3, export busy %4")
                       .arg(Addresses(model, kReports).indexOf("00000001"))
                       .arg(kReports)
                       .arg(session.Framing().DroppedBytes())
                       .arg(exporter->Busy())),
        30000);
    // The list keeps its newest 100 000 rows: the oldest made room for the reports.
    QCOMPARE(model.rowCount(), kOld);
    QCOMPARE(terminal.Answers(), Terminal::Expected());

    QTRY_COMPARE_WITH_TIMEOUT(outcomes, 1, 120000);
    QVERIFY(written);
    QVERIFY(QFileInfo(path).size() > 0);
  }
};

TARNWICK_QTEST(ReportStreamTest)
#include "report_stream_qtest.moc"

// The traffic monitor shows lines once per tick, keeps a bounded history, holds lines while
// paused, filters by kind and copies what is selected or shown; driven by calling its tick.
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include "qt_test_registry.h"
#include "widgets/traffic_model.h"
#include "widgets/traffic_monitor.h"

using namespace tarnwick;

namespace {

using D = TrafficDirection;
using K = TrafficKind;

TrafficLine Line(int n, K kind = K::Report, D direction = D::FromTerminal) {
  return TrafficLine{QString("10:00:%1.000").arg(n, 2, 10, QChar('0')), direction, kind,
                     QString("5E %1").arg(n), QString("line %1").arg(n)};
}

// Reads the model row by row, so the result holds just the lines that pass the current filter, in
// the order shown.
QStringList Words(const TrafficModel& model) {
  QStringList out;
  for (int row = 0; row < model.rowCount(); ++row) out << model.Line(row).words;
  return out;
}

// A monitor whose tick the test calls.
struct Fixture {
  // With the automatic tick off, added lines stay in the queue until the test calls Tick(). The
  // default capacity is far above the 250 lines the largest test here adds to it, so only fixtures
  // given a smaller number drop lines.
  explicit Fixture(int capacity = 5000) : monitor(capacity) { monitor.SetAutoTick(false); }
  TrafficModel& Model() { return *monitor.Model(); }
  TrafficMonitor monitor;
};

}  // namespace

class TrafficMonitorTest : public QObject {
  Q_OBJECT
 private slots:
  void linesArriveOncePerTickInOneBatch() {
    Fixture f;
    // Counts signals, not rows: three lines in one signal mean one update for the view. It has to
    // be attached before the first tick.
    QSignalSpy inserted(f.monitor.Model(), &QAbstractItemModel::rowsInserted);
    for (int i = 0; i < 3; ++i) f.monitor.Add(Line(i));
    QCOMPARE(f.Model().rowCount(), 0);
    f.monitor.Tick();
    QCOMPARE(Words(f.Model()), QStringList({"line 0", "line 1", "line 2"}));
    QCOMPARE(inserted.size(), 1);
    f.monitor.Tick();  // nothing new: no change
    QCOMPARE(inserted.size(), 1);
  }

  void historyIsBoundedOldestDropped() {
    Fixture f(10);
    for (int batch = 0; batch < 3; ++batch) {
      for (int i = 0; i < 8; ++i) f.monitor.Add(Line(batch * 8 + i));
      f.monitor.Tick();
    }
    QCOMPARE(f.Model().rowCount(), 10);
    QCOMPARE(f.Model().Line(0).words, QString("line 14"));
    QCOMPARE(f.Model().Line(9).words, QString("line 23"));
    // A batch larger than the history keeps its newest lines.
    for (int i = 100; i < 125; ++i) f.monitor.Add(Line(i));
    f.monitor.Tick();
    QCOMPARE(f.Model().rowCount(), 10);
    QCOMPARE(f.Model().Line(0).words, QString("line 115"));
  }

  void pauseHoldsLinesUntilResumed() {
    Fixture f;
    f.monitor.Add(Line(1));
    f.monitor.Tick();
    // The buttons are found by object name, so renaming one in the widget makes findChild return
    // null here.
    auto* pause = f.monitor.findChild<QPushButton*>("pause");
    QVERIFY(pause);
    pause->click();
    QVERIFY(f.monitor.Paused());
    f.monitor.Add(Line(2));
    f.monitor.Add(Line(3));
    f.monitor.Tick();
    QCOMPARE(Words(f.Model()), QStringList({"line 1"}));
    QCOMPARE(f.monitor.Waiting(), 2);
    // Resuming shows the held lines by itself; there is no tick between this click and the
    // comparison.
    pause->click();
    QVERIFY(!f.monitor.Paused());
    QCOMPARE(Words(f.Model()), QStringList({"line 1", "line 2", "line 3"}));
  }

  void filterShowsOneKindOldAndNewLines() {
    Fixture f;
    f.monitor.Add(Line(1, K::Command, D::ToTerminal));
    f.monitor.Add(Line(2, K::Reply));
    f.monitor.Add(Line(3, K::Report));
    f.monitor.Add(Line(4, K::Upgrade, D::ToTerminal));
    f.monitor.Add(Line(5, K::Error));
    f.monitor.Tick();
    auto* combo = f.monitor.findChild<QComboBox*>("filter");
    QVERIFY(combo);
    QCOMPARE(combo->count(), 5);
    // Index 2 joins commands and replies. Index 0 comes last to prove that the earlier filters
    // only hid lines. No index repeats the one before it, since QComboBox signals only a change.
    const struct {
      int index;
      QStringList words;
    } cases[] = {{1, {"line 3"}},
                 {2, {"line 1", "line 2"}},
                 {3, {"line 4"}},
                 {4, {"line 5"}},
                 {0, {"line 1", "line 2", "line 3", "line 4", "line 5"}}};
    for (const auto& c : cases) {
      combo->setCurrentIndex(c.index);
      QCOMPARE(Words(f.Model()), c.words);
    }
    // Lines that come later are filtered as they arrive; the rest are kept for later.
    f.monitor.SetFilter(TrafficFilter::Errors);
    f.monitor.Add(Line(6, K::Report));
    f.monitor.Add(Line(7, K::Error));
    f.monitor.Tick();
    QCOMPARE(Words(f.Model()), QStringList({"line 5", "line 7"}));
    // Kept() counts hidden lines too: five from before plus two new ones, though only two are
    // shown.
    QCOMPARE(f.Model().Kept(), 7);
    // Setting the filter from code must also move the combo box, or it would name a different
    // filter from the one in force.
    QCOMPARE(combo->currentIndex(), 4);
  }

  void filteredLinesLeaveWithTheHistory() {
    Fixture f(5);
    f.monitor.SetFilter(TrafficFilter::Errors);
    f.monitor.Add(Line(1, K::Error));
    f.monitor.Tick();
    QCOMPARE(f.Model().rowCount(), 1);
    for (int i = 2; i < 7; ++i) f.monitor.Add(Line(i, K::Report));
    f.monitor.Tick();
    QCOMPARE(f.Model().rowCount(), 0);
    f.monitor.SetFilter(TrafficFilter::All);
    QCOMPARE(Words(f.Model()), QStringList({"line 2", "line 3", "line 4", "line 5", "line 6"}));
  }

  void copyTakesTheSelectionElseAllShown() {
    Fixture f;
    f.monitor.Add(TrafficLine{"10:18:15.123", D::ToTerminal, K::Command,
                              "5E FF FF FF FF B0 E3 01 00 EE 16", "温度 读版本，校验正确"});
    f.monitor.Add(TrafficLine{"10:18:15.200", D::FromTerminal, K::Reply, "5E 00", "应答"});
    f.monitor.Add(Line(3));
    f.monitor.Tick();
    // A copied line is time, direction mark (发 to the terminal, 收 from it), frame, two spaces,
    // words. Lines are joined by a newline, with none after the last.
    const QString first = QString::fromUtf8(
        "10:18:15.123 发 5E FF FF FF FF B0 E3 01 00 EE 16  温度 读版本，校验正确");
    const QString second = QString::fromUtf8("10:18:15.200 收 5E 00  应答");
    QCOMPARE(f.monitor.CopyText(), first + '\n' + second + "\n10:00:03.000 收 5E 3  line 3");

    QItemSelectionModel* selection = f.monitor.View()->selectionModel();
    const auto select = [&](int row) {
      selection->select(f.Model().index(row, 0),
                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    // Selected bottom first on purpose: the copy must follow the order of the rows, not of the
    // clicks.
    select(2);
    select(0);
    QCOMPARE(f.monitor.CopyText(), first + "\n10:00:03.000 收 5E 3  line 3");

    f.monitor.findChild<QPushButton*>("copy")->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), f.monitor.CopyText());
  }

  // The meaning column and the copied text show the words in the interface language; the
  // line keeps the journal's Chinese words.
  void shownWordsReplaceTheJournalsWords() {
    Fixture f;
    // The sixth field holds the words to show. The lines of the other tests leave it out, and then
    // the fifth field is shown.
    f.monitor.Add(TrafficLine{"10:18:15.123", D::ToTerminal, K::Command, "5E 00",
                              "温度 读版本，校验正确", "Temperature read version, checksum OK"});
    f.monitor.Tick();
    const QModelIndex words = f.Model().index(0, TrafficModel::kWords);
    QCOMPARE(f.Model().data(words).toString(), QString("Temperature read version, checksum OK"));
    QCOMPARE(f.Model().Line(0).words, QString::fromUtf8("温度 读版本，校验正确"));
    QVERIFY(f.monitor.CopyText().endsWith("  Temperature read version, checksum OK"));
  }

  void clearEmptiesViewAndWaitingLines() {
    Fixture f;
    f.monitor.Add(Line(1));
    f.monitor.Tick();
    f.monitor.Add(Line(2));
    f.monitor.findChild<QPushButton*>("clear")->click();
    f.monitor.Tick();
    QCOMPARE(f.Model().rowCount(), 0);
    f.monitor.Add(Line(3));
    f.monitor.Tick();
    QCOMPARE(Words(f.Model()), QStringList({"line 3"}));
  }

  void viewFollowsTheNewestLineUnlessScrolledBack() {
    Fixture f;
    f.monitor.resize(600, 300);
    f.monitor.show();
    // The scroll range depends on a laid-out window, so the test waits until it is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&f.monitor));
    for (int i = 0; i < 200; ++i) f.monitor.Add(Line(i));
    f.monitor.Tick();
    QScrollBar* bar = f.monitor.View()->verticalScrollBar();
    // Retries while events run, as the scrolling need not be finished when Tick() returns.
    QTRY_COMPARE(bar->value(), bar->maximum());
    // Leaving the bottom stands for a user reading older lines; the next batch must not move the
    // view.
    bar->setValue(0);
    for (int i = 200; i < 250; ++i) f.monitor.Add(Line(i));
    f.monitor.Tick();
    QCOMPARE(bar->value(), 0);
  }
};

TARNWICK_QTEST(TrafficMonitorTest)
#include "traffic_monitor_qtest.moc"

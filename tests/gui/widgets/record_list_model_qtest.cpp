// A record list's rows: reports that stream in are queued and put in together, newest first,
// and nothing queued is lost, reordered or kept past a clear.
#include <QSignalSpy>
#include <QTest>
#include <string>
#include <vector>

#include "qt_test_registry.h"
#include "widgets/record_list_model.h"
#include "widgets/record_row.h"

using namespace tarnwick;

// Checks two things: how RecordRow fits a list of cells into a fixed number of columns, and how
// RecordListModel moves reports from its queue into the visible list. Queue only holds a report;
// Flush, or the event loop a little later, puts the held ones in as one insertion at row 0, while
// InsertTop goes in at once behind whatever was queued before it. Results are read back through
// Cell, Row and Snapshot, and signals are counted with spies. Every model test builds its own
// model over the same three columns. The metatype declaration lets the data tables carry vectors
// of strings.
Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

// The tests depend on there being three columns: rows given fewer cells are expected padded to
// three, and column 3 is used as the first one outside the list. The snapshot test compares these
// headings literally.
constexpr RecordColumn kColumns[] = {{"设备地址", 80}, {"上传时间", 120}, {"状态", 96}};

// Reads column 0 from the top down, so the newest row comes first. A row is known only by its
// first cell, which is why the tests give their rows distinct ones.
std::vector<QString> FirstCells(const RecordListModel& model) {
  std::vector<QString> cells;
  for (int r = 0; r < model.rowCount(); ++r) cells.push_back(model.Cell(r, 0));
  return cells;
}

}  // namespace

class RecordListModelTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test runs this before the test of the same name, then runs that test once per row added
  // here.
  void rowKeepsItsCells_data() {
    QTest::addColumn<std::vector<std::string>>("cells");
    QTest::addColumn<std::vector<std::string>>("expected");
    QTest::addRow("whole") << std::vector<std::string>{"00012345", "2026-01-02 03:04:05:006",
                                                       "正常上报"}
                           << std::vector<std::string>{"00012345", "2026-01-02 03:04:05:006",
                                                       "正常上报"};
    QTest::addRow("short: rest empty")
        << std::vector<std::string>{"a"} << std::vector<std::string>{"a", "", ""};
    QTest::addRow("long: extra dropped")
        << std::vector<std::string>{"a", "b", "c", "d"} << std::vector<std::string>{"a", "b", "c"};
    QTest::addRow("empty cells between")
        << std::vector<std::string>{"", "x", ""} << std::vector<std::string>{"", "x", ""};
    QTest::addRow("none") << std::vector<std::string>{} << std::vector<std::string>{"", "", ""};
  }
  void rowKeepsItsCells() {
    QFETCH(std::vector<std::string>, cells);
    QFETCH(std::vector<std::string>, expected);
    const RecordRow row(cells, 3);
    // The count is the width asked for, not the number of cells given: the "none" row passes no
    // cells and still has three.
    QCOMPARE(row.CellCount(), std::size_t{3});
    for (std::size_t c = 0; c < 3; ++c) QCOMPARE(std::string(row.Cell(c)), expected[c]);
    // One past the last column reads as empty instead of failing.
    QVERIFY(row.Cell(3).empty());
  }

  void overlongRowIsCutOnACharacterBoundary() {
    // 15 000 three-byte characters a cell, the first cell one byte longer: more than a row holds,
    // and the limit falls inside a character of the second cell.
    std::string wide;
    for (int i = 0; i < 15000; ++i) wide += "报";
    const RecordRow row(std::vector<std::string>{"a" + wide, wide, wide}, 3);
    // Room is used up in cell order, so the first cell, 45 001 bytes long, must come through
    // whole.
    QCOMPARE(std::string(row.Cell(0)), "a" + wide);
    const std::string_view second = row.Cell(1);
    QVERIFY(second.size() < wide.size());
    // The second cell holds nothing but three-byte characters, so a length divisible by 3 means
    // that none was split.
    QCOMPARE(second.size() % 3, std::size_t{0});
    QCOMPARE(std::string(second), wide.substr(0, second.size()));
    // Once a cell has been cut there is no room left for the ones after it.
    QVERIFY(row.Cell(2).empty());
  }

  void queuedRowsGoInTogetherNewestFirst() {
    RecordListModel model(kColumns, Qt::AlignLeft);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    for (const char* address : {"1", "2", "3", "4", "5"}) model.Queue({address, "t"});
    QCOMPARE(model.rowCount(), 0);  // nothing shows before the flush
    QCOMPARE(model.QueuedCount(), 5);
    model.Flush();
    QCOMPARE(inserted.count(), 1);
    // The arguments of rowsInserted are parent, first and last: five rows in one insertion at the
    // top span 0 to 4.
    QCOMPARE(inserted[0][1].toInt(), 0);
    QCOMPARE(inserted[0][2].toInt(), 4);
    QCOMPARE(FirstCells(model), (std::vector<QString>{"5", "4", "3", "2", "1"}));
    QCOMPARE(model.Row(0), (std::vector<QString>{"5", "t", ""}));
    model.Flush();  // nothing queued: no empty insert
    QCOMPARE(inserted.count(), 1);
  }

  void queuedRowsShowWithoutAFlushCall() {
    RecordListModel model(kColumns, Qt::AlignLeft);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.Queue({"1"});
    model.Queue({"2"});
    // Waiting here runs the event loop, which lets the model flush by itself. The timeout is only
    // an upper bound; the wait ends as soon as both rows show.
    QTRY_COMPARE_WITH_TIMEOUT(model.rowCount(), 2, 20000);
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(FirstCells(model), (std::vector<QString>{"2", "1"}));
  }

  void nothingIsLostOrReorderedAcrossFlushes() {
    RecordListModel model(kColumns, Qt::AlignLeft);
    model.Queue({"1"});
    model.Queue({"2"});
    model.Flush();
    model.Queue({"3"});
    model.InsertTop({"4"});  // at once, so the queued row goes in first
    model.Queue({"5"});
    model.Queue({"6"});
    model.Flush();
    // The first flush gives 2, 1; InsertTop puts the queued 3 in and then 4 above it; the last
    // flush adds 5 and then 6 on top.
    QCOMPARE(FirstCells(model), (std::vector<QString>{"6", "5", "4", "3", "2", "1"}));
    QCOMPARE(model.QueuedCount(), 0);
  }

  void clearDropsQueuedRows() {
    RecordListModel model(kColumns, Qt::AlignLeft);
    model.Queue({"1"});
    model.Flush();
    model.Queue({"2"});
    model.Queue({"3"});
    // Made after the first flush, so that it counts only insertions from the clear onwards.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.Clear();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.QueuedCount(), 0);
    QVERIFY(model.Snapshot().RowCount() == 0);
    model.Flush();
    QCOMPARE(inserted.count(), 0);
    model.Queue({"4"});  // the list goes on after a clear
    model.Flush();
    QCOMPARE(FirstCells(model), (std::vector<QString>{"4"}));
  }

  void clearWithOnlyQueuedRows() {
    RecordListModel model(kColumns, Qt::AlignLeft);
    model.Queue({"1"});
    model.Clear();
    // The list had no rows when it was cleared, but the queue did; a clear that stopped early on
    // an empty list would let "1" appear here.
    model.Flush();
    QCOMPARE(model.rowCount(), 0);
  }

  void snapshotIncludesQueuedRows() {
    RecordListModel model(kColumns, Qt::AlignLeft);
    model.Queue({"1", "t1", "正常上报"});
    model.Flush();
    model.Queue({"2", "t2"});
    model.Queue({"3", "t3", "报警"});
    const RecordSnapshot snapshot = model.Snapshot();
    QCOMPARE(snapshot.Headings(), (std::vector<std::string>{"设备地址", "上传时间", "状态"}));
    QCOMPARE(snapshot.RowCount(), std::size_t{3});
    // "3" was queued last and never flushed, yet it is the top row of the copy, just where a flush
    // would have put it.
    QCOMPARE(snapshot.Cell(0, 0), std::string_view("3"));
    QCOMPARE(snapshot.Cell(0, 2), std::string_view("报警"));
    QCOMPARE(snapshot.Cell(1, 0), std::string_view("2"));
    QCOMPARE(snapshot.Cell(1, 2), std::string_view(""));
    QCOMPARE(snapshot.Cell(2, 2), std::string_view("正常上报"));
    // The copy is the list as it stood: later rows do not reach it.
    model.Queue({"4"});
    model.Flush();
    QCOMPARE(snapshot.RowCount(), std::size_t{3});
  }

  void theOldestRowsDropBeyondTheLimitAndThatIsSaidOnce() {
    RecordListModel model(kColumns, Qt::AlignLeft);
    QCOMPARE(model.RowLimit(), std::size_t{100000});
    model.SetRowLimit(3);
    QSignalSpy dropped(&model, &RecordListModel::oldestRowsDropped);
    // Five rows against a limit of three: the single flush leaves out "1" and "2", the oldest.
    for (const char* cell : {"1", "2", "3", "4", "5"}) model.Queue({cell});
    model.Flush();
    QCOMPARE(FirstCells(model), (std::vector<QString>{"5", "4", "3"}));
    model.InsertTop({"6"});
    model.Queue({"7"});
    model.Flush();
    QCOMPARE(FirstCells(model), (std::vector<QString>{"7", "6", "5"}));
    // The list overflowed three times, in two flushes and one InsertTop, but the signal came only
    // with the first.
    QCOMPARE(dropped.count(), 1);
    // The argument is the limit, not the number of rows lost, which was two in that flush.
    QCOMPARE(dropped.front().front().toULongLong(), qulonglong{3});
    // An export copies what the list holds, newest first.
    const RecordSnapshot snapshot = model.Snapshot();
    QCOMPARE(snapshot.RowCount(), std::size_t{3});
    QCOMPARE(snapshot.Cell(0, 0), std::string_view("7"));
    QCOMPARE(snapshot.Cell(2, 0), std::string_view("5"));
    // A lower limit applies at once; a cleared list says so again when it next overflows.
    model.SetRowLimit(2);
    QCOMPARE(FirstCells(model), (std::vector<QString>{"7", "6"}));
    QCOMPARE(dropped.count(), 1);
    model.Clear();
    for (const char* cell : {"a", "b", "c"}) model.InsertTop({cell});
    // The limit of 2 outlives the clear, so "a" drops when "c" goes in.
    QCOMPARE(FirstCells(model), (std::vector<QString>{"c", "b"}));
    QCOMPARE(dropped.count(), 2);
  }

  void cellsOutsideTheListAreEmpty() {
    RecordListModel model(kColumns, Qt::AlignLeft);
    model.InsertTop({"1", "t"});
    QCOMPARE(model.Cell(0, 1), QString("t"));
    QVERIFY(model.Cell(1, 0).isEmpty());
    QVERIFY(model.Cell(-1, 0).isEmpty());
    QVERIFY(model.Cell(0, 3).isEmpty());
    QVERIFY(model.Cell(0, -1).isEmpty());
    // For a column that does not exist data() gives an invalid QVariant, where Cell gives an empty
    // string.
    QVERIFY(!model.data(model.index(0, 3), Qt::DisplayRole).isValid());
  }
};

TARNWICK_QTEST(RecordListModelTest)
#include "record_list_model_qtest.moc"

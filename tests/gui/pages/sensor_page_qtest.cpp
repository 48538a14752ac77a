// Sensor pages take decoded values by control id; record lists keep the newest row on top.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/fake_sink.h"
#include "pages/sensor_page.h"
#include "qt_test_registry.h"
#include "widgets/ip_address_edit.h"
#include "widgets/record_list_columns.h"

using namespace tarnwick;
using tarnwick::testing::FakeSink;

namespace {

// A page with one control of each kind, named as the pages name theirs.
class ProbePage : public SensorPage {
 public:
  // Each control's object name is its id in decimal, which is how Combo() below finds "1000". The
  // ids cover an edit, a combo, a check box, two radio buttons and an address editor, so each
  // setter can also be tried on a control of the wrong kind.
  explicit ProbePage(CommandSink& sink) : SensorPage(Page::Smoke, sink, nullptr) {
    auto* layout = new QVBoxLayout(this);
    // Names the widget, adds it to the layout and hands it back as a plain QWidget, hence the
    // casts where the caller needs more.
    auto add = [&](QWidget* w, int id) {
      w->setObjectName(QString::number(id));
      layout->addWidget(w);
      return w;
    };
    add(new QLineEdit(this), 1011);
    auto* combo = static_cast<QComboBox*>(add(new QComboBox(this), 1000));
    combo->addItems({"2ms", "4ms", "8ms"});
    // Starts on entry 1 so that a refused call, which must leave 1, can be told from one that
    // falls to 0 or -1.
    combo->setCurrentIndex(1);
    add(new QCheckBox("加1", this), 1023);
    auto* on = static_cast<QRadioButton*>(add(new QRadioButton("打开报警", this), 1039));
    auto* off = static_cast<QRadioButton*>(add(new QRadioButton("关闭报警", this), 1040));
    // A button group is exclusive by default, so checking one of the two radio buttons clears the
    // other.
    auto* group = new QButtonGroup(this);
    group->addButton(on);
    group->addButton(off);
    off->setChecked(true);
    add(new IpAddressEdit(this), 1015);
    layout->addWidget(CreateRecordList(TerminalKind::Smoke));
    read_ = new QPushButton("&读取", this);
    layout->addWidget(read_);
    // The button runs the page's own Read command, the same object that Command(CommandOp::Read)
    // returns to the tests.
    connect(read_, &QPushButton::clicked, this, [this] { RunCommand(Command(CommandOp::Read)); });
  }
  QComboBox* Combo() const { return findChild<QComboBox*>("1000"); }
  QPushButton* ReadButton() const { return read_; }

 private:
  QPushButton* read_;
};

// The expected look of one record list; titles and widths run in parallel, one entry for each
// column.
struct PageTable {
  const char* name;
  TerminalKind kind;
  Qt::Alignment alignment;
  QStringList titles;
  QList<int> widths;
};

}  // namespace

class SensorPageTest : public QObject {
  Q_OBJECT
 private slots:
  void textGoesToTheNamedEdit() {
    FakeSink sink;
    ProbePage page(sink);
    // The value is kept as text, so the leading zeros must survive.
    QVERIFY(page.SetControlText(1011, "00000124"));
    QCOMPARE(page.ControlText(1011), QString("00000124"));
    // No such control, or one that holds no text: nothing changes.
    QVERIFY(!page.SetControlText(1999, "x"));
    // Id 1000 exists but is a combo: the call returns false and the selection stays at entry 1.
    QVERIFY(!page.SetControlText(1000, "x"));
    QCOMPARE(page.Combo()->currentIndex(), 1);
  }

  // The combo holds three entries, so 0 to 2 are valid. Anything else must clear the selection
  // instead of keeping the old one, which would pass for a value from the terminal. 255 is the
  // highest index a single byte can carry.
  void comboIndexOutsideTheListLeavesNoSelection_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("selected");
    QTest::newRow("first") << 0 << 0;
    QTest::newRow("last") << 2 << 2;
    QTest::newRow("past the end") << 3 << -1;
    QTest::newRow("255") << 255 << -1;
    QTest::newRow("none") << -1 << -1;
  }
  void comboIndexOutsideTheListLeavesNoSelection() {
    QFETCH(int, index);
    QFETCH(int, selected);
    FakeSink sink;
    ProbePage page(sink);
    // The call succeeds for an index outside the list too: the result says that the combo was
    // found, not that an entry was selected.
    QVERIFY(page.SelectComboEntry(1000, index));
    QCOMPARE(page.Combo()->currentIndex(), selected);
  }

  // Qt ignores setChecked(false) on the checked button of an exclusive group. SetChecked has to
  // get past that, because replies may clear the checked button before the other one is set.
  void checksFollowTheReplyEvenInAnExclusiveGroup() {
    FakeSink sink;
    ProbePage page(sink);
    QVERIFY(page.SetChecked(1023, true));
    QVERIFY(page.IsChecked(1023));
    // Alarm switch nonzero: 1039 checked, 1040 cleared, in the decoder's order.
    QVERIFY(page.SetChecked(1039, true));
    // The group has already cleared 1040 by now; the call must still report success.
    QVERIFY(page.SetChecked(1040, false));
    QVERIFY(page.IsChecked(1039) && !page.IsChecked(1040));
    // And back: the checked one can be cleared first.
    QVERIFY(page.SetChecked(1039, false));
    QVERIFY(page.SetChecked(1040, true));
    QVERIFY(!page.IsChecked(1039) && page.IsChecked(1040));
    QVERIFY(!page.SetChecked(1011, true));  // an edit is not a button
  }

  void ipAddressFields() {
    FakeSink sink;
    ProbePage page(sink);
    QVERIFY(page.SetIpAddress(1015, {192, 168, 0, 255}));
    auto* ip = page.findChild<IpAddressEdit*>("1015");
    QCOMPARE(ip->Text(), QString("192.168.0.255"));
    // The extra parentheses keep the commas in the braces from splitting the macro's argument.
    QVERIFY((ip->Fields() == std::array<std::uint8_t, 4>{192, 168, 0, 255}));
    QVERIFY(!page.SetIpAddress(1011, {1, 2, 3, 4}));
  }

  // Inserted rows wait in the model until Flush(), so the test flushes before it counts. The smoke
  // list has four columns, and each record is padded or cut to that width.
  void newestRowOnTop() {
    FakeSink sink;
    ProbePage page(sink);
    RecordListModel& model = page.Records()->Model();
    page.InsertRecord({"00000001", "t1", "3.6v", "正常心跳"});
    page.InsertRecord({"00000002", "t2"});                               // short: rest empty
    page.InsertRecord({"00000003", "t3", "3.0v", "烟雾报警", "extra"});  // long: cut
    model.Flush();
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.Row(0), (std::vector<QString>{"00000003", "t3", "3.0v", "烟雾报警"}));
    QCOMPARE(model.Row(1), (std::vector<QString>{"00000002", "t2", "", ""}));
    // Row 2 is the first record inserted, pushed down by the two later ones. It is read through
    // data(), the way a view reads it.
    QCOMPARE(model.data(model.index(2, 3), Qt::DisplayRole).toString(), QString("正常心跳"));
    page.ClearRecords();
    // Clearing takes effect at once, without a Flush().
    QCOMPARE(model.rowCount(), 0);
  }

  void recordsArrivingTogetherTellTheViewOneInsertAtZero() {
    FakeSink sink;
    ProbePage page(sink);
    RecordListModel& model = page.Records()->Model();
    page.InsertRecord({"a"});
    // Settles "a" before the spies are attached, so they hear only about "b" and "c".
    model.Flush();
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    page.InsertRecord({"b"});
    page.InsertRecord({"c"});
    // Nothing is announced until the flush, which is what lets records that arrive together share
    // one signal.
    QCOMPARE(inserted.size(), 0);
    model.Flush();
    QCOMPARE(inserted.size(), 1);
    // The arguments of rowsInserted are parent, first and last: rows 0 to 1 cover both new
    // records.
    QCOMPARE(inserted[0][1].toInt(), 0);
    QCOMPARE(inserted[0][2].toInt(), 1);
    // A reset would make the view drop its selection, so new rows must not cause one.
    QCOMPARE(reset.size(), 0);
    // Within one batch the later record still ends higher: "c" in row 0, "b" in row 1, and the old
    // "a" moved down to row 2.
    QCOMPARE(model.Cell(0, 0), QString("c"));
    QCOMPARE(model.Cell(2, 0), QString("a"));
  }

  void columnsOfTheFourLists() {
    const PageTable tables[] = {
        {"humidity",
         TerminalKind::Th,
         Qt::AlignLeft,
         {"设备地址", "上传时间", "电池电量", "温度", "湿度", "状态"},
         {80, 120, 90, 90, 90, 96}},
        {"smoke",
         TerminalKind::Smoke,
         Qt::AlignLeft,
         {"设备地址", "上传时间", "电池电量", "状态"},
         {120, 180, 135, 135}},
        {"angle",
         TerminalKind::Angle,
         Qt::AlignLeft,
         {"设备地址", "上传时间", "电池电量", "倾斜度"},
         {120, 180, 135, 135}},
        {"level",
         TerminalKind::Level,
         Qt::AlignHCenter,
         {"设备地址", "上传时间", "电池电量", "压力/液位值", "状态"},
         {90, 120, 120, 120, 115}},
    };
    // Each list is built straight from the column tables, without a page around it.
    for (const PageTable& t : tables) {
      RecordList list(record_columns::Of(t.kind), record_columns::AlignmentOf(t.kind));
      QCOMPARE(list.objectName(), QString("1010"));
      const RecordListModel& model = list.Model();
      QCOMPARE(model.columnCount(), t.titles.size());
      for (int c = 0; c < model.columnCount(); ++c) {
        QCOMPARE(model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), t.titles[c]);
        // The time column grows to fit its text (record_list_qtest).
        if (c == 1) {
          QVERIFY(list.columnWidth(c) >= t.widths[c]);
        } else {
          QCOMPARE(list.columnWidth(c), t.widths[c]);
        }
      }
      // The alignment is read through a cell, so a row goes in first.
      list.Model().InsertTop({"x"});
      const auto align =
          model.data(model.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>();
      // One shared flag is enough, so a vertical flag beside the horizontal one does no harm. The
      // name tells which list failed.
      QVERIFY2(align & t.alignment, t.name);
      QVERIFY(list.showGrid());
      QCOMPARE(list.selectionBehavior(), QAbstractItemView::SelectRows);
      QVERIFY(list.horizontalHeader()->sectionsMovable());
    }
  }

  // The view names an unanswered command by its row and hears when none went out.
  void commandSentCarriesTheCommandAndTellsTheResult() {
    FakeSink sink;
    ProbePage page(sink);
    QSignalSpy sent(&page, &SensorPage::commandSent);
    // The sink is still closed: the signal goes out with SendResult::Closed and nothing is
    // written.
    page.ReadButton()->click();  // port closed
    sink.SetOpen(true);
    page.ReadButton()->click();
    page.RunCommand(page.Command(CommandOp::Version, RadioSide::Nb));  // not from a button
    QCOMPARE(sent.size(), 3);
    // The addresses are compared, not the contents: the signal has to carry the page's own command
    // object, so Command() must keep returning the same one.
    const PageCommand* read = &page.Command(CommandOp::Read);
    QCOMPARE(sent[0][0].value<const PageCommand*>(), read);
    QCOMPARE(sent[0][1].value<SendResult>(), SendResult::Closed);
    QCOMPARE(sent[1][0].value<const PageCommand*>(), read);
    QCOMPARE(sent[1][1].value<SendResult>(), SendResult::Ok);
    QCOMPARE(sent[2][0].value<const PageCommand*>()->code, frame_code::kNbReadVersion);
    // Three commands but two frames, since the first met a closed port.
    QCOMPARE(sink.written.size(), std::size_t{2});
    QCOMPARE(sink.written[0], BuildFrame(0xB1, 0xE2, std::nullopt).value());
    QCOMPARE(sink.written[1], BuildFrame(0xB1, 0xD3, std::nullopt).value());
  }

  void contextMenuAsksTheViewToClear() {
    FakeSink sink;
    ProbePage page(sink);
    QSignalSpy clear(&page, &SensorPage::clearRecordsRequested);
    // The test takes the first menu entry, so clearing has to keep that place. The menu only
    // raises the request, and the signal's receiver does the clearing.
    page.Records()->ContextMenu()->actions().at(0)->trigger();
    QCOMPARE(clear.size(), 1);
  }
};

TARNWICK_QTEST(SensorPageTest)
#include "sensor_page_qtest.moc"

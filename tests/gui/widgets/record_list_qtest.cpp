// The record lists' time column shows a whole upload time, seconds and milliseconds included,
// in whatever font the list has.
#include <QFont>
#include <QTest>
#include <span>

#include "widgets/record_list.h"
#include "widgets/record_list_columns.h"

using namespace tarnwick;

namespace {

// Opens up what the view itself thinks a column needs.
class MeasuredList : public RecordList {
 public:
  using RecordList::RecordList;
  using RecordList::sizeHintForColumn;
};

}  // namespace

class RecordListTest : public QObject {
  Q_OBJECT
 private slots:
  void timeColumnHoldsAWholeTime_data() {
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("pointSize");  // 0: the default font
    const char* names[] = {"humidity", "smoke", "angle", "level"};
    for (int list = 0; list < 4; ++list) {
      for (int size : {0, 9, 16}) {
        QTest::addRow("%s, %d pt", names[list], size) << list << size;
      }
    }
  }
  void timeColumnHoldsAWholeTime() {
    QFETCH(int, list);
    QFETCH(int, pointSize);
    const std::span<const RecordColumn> columns[] = {record_columns::kHumidity,
                                                     record_columns::kSmoke, record_columns::kAngle,
                                                     record_columns::kLevel};
    MeasuredList records(columns[list], Qt::AlignLeft);
    if (pointSize > 0) {
      QFont font = records.font();
      font.setPointSize(pointSize);
      records.setFont(font);  // after building, as a page does
    }
    records.resize(900, 300);
    records.show();
    QVERIFY(QTest::qWaitForWindowExposed(&records));
    for (const char* time :
         {"2026-12-31 23:59:59:999", "2000-01-01 00:00:00:000", "2026-08-28 18:48:38:808"}) {
      records.Model().InsertTop({"00012345", time});
    }
    QCOMPARE(records.Model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
             QString::fromUtf8("上传时间"));
    // What the list's own delegate needs to draw the widest of those cells uncut.
    const int needed = records.sizeHintForColumn(1);
    QVERIFY2(records.columnWidth(1) >= needed,
             qPrintable(QString("%1 < %2").arg(records.columnWidth(1)).arg(needed)));
    QVERIFY(records.columnWidth(1) >= columns[list][1].width);
  }
};

QTEST_MAIN(RecordListTest)
#include "record_list_qtest.moc"

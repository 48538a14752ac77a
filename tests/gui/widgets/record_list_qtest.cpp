// The record lists' time column shows a whole upload time, seconds and milliseconds included,
// in whatever font the list has, and a state word never shows cut; rows put in at the top leave
// alone what the user is looking at; the cells are drawn.
#include <QFont>
#include <QHeaderView>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <span>
#include <string>

#include "qt_test_registry.h"
#include "widgets/record_delegate.h"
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

// A shown humidity list of `rows` rows, "0" the oldest.
void Fill(RecordList& list, int rows) {
  for (int i = 0; i < rows; ++i) list.Model().Queue({std::to_string(i), "t"});
  list.Model().Flush();
}

// The first cell of the topmost row in sight.
QString TopRowInSight(const RecordList& list) {
  return list.indexAt(QPoint(2, 2)).siblingAtColumn(0).data().toString();
}

// Whether any pixel in `area` differs from the one at its top left corner.
bool HasInk(const QImage& image, const QRect& area) {
  const QRgb ground = image.pixel(area.topLeft());
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (image.pixel(x, y) != ground) return true;
    }
  }
  return false;
}

// What the list shows on screen once pending paints are done, against the same list painted
// afresh: a flush that repaints only part of the viewport must leave no stale pixels.
void CompareScreenWithFreshPaint(RecordList& list) {
  // A few turns of the event loop: a layout the view put off runs on a zero timer and its
  // paint follows in a later turn.
  for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
  QWidget* viewport = list.viewport();
  const QPoint at = viewport->mapTo(viewport->window(), QPoint(0, 0));
  const QImage shown = viewport->screen()
                           ->grabWindow(viewport->window()->winId(), at.x(), at.y(),
                                        viewport->width(), viewport->height())
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32);
  const QImage fresh = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
  QCOMPARE(shown.size(), fresh.size());
  for (int y = 0; y < fresh.height(); ++y) {
    for (int x = 0; x < fresh.width(); ++x) {
      if (shown.pixel(x, y) != fresh.pixel(x, y)) {
        QFAIL(qPrintable(
            QString("stale pixel at %1,%2 (row %3)")
                .arg(x)
                .arg(y)
                .arg(list.rowAt(y) >= 0 ? list.Model().Cell(list.rowAt(y), 0) : QString("none"))));
      }
    }
  }
}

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
    const TerminalKind kinds[] = {TerminalKind::Th, TerminalKind::Smoke, TerminalKind::Angle,
                                  TerminalKind::Level};
    const std::vector<RecordColumn> columns = record_columns::Of(kinds[list]);
    MeasuredList records(columns, Qt::AlignLeft);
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
    QVERIFY(records.columnWidth(1) >= columns[1].width);
  }

  // A state word widens its column when it needs more room than the column has (a longer
  // translation), once; words that fit, as the Chinese ones do, leave the layout as it is.
  void aLongerWordWidensItsColumn() {
    const std::vector<RecordColumn> columns = record_columns::Of(TerminalKind::Th);
    RecordList records(columns, Qt::AlignLeft);
    records.resize(900, 300);
    const std::uint32_t state = 1U << 5;
    for (const char* word : {"正常上报", "温度报警", "湿度报警", "测试数据"}) {
      records.Model().InsertTop({"00012345", "t", "3.6V", "25.0", "50.0", word}, state);
    }
    for (int c : {0, 2, 3, 4, 5}) QCOMPARE(records.columnWidth(c), columns[c].width);

    const int timeWidth = records.columnWidth(1);
    const QString longWord = QStringLiteral("A state that needs far more room");
    const int needed = records.fontMetrics().horizontalAdvance(longWord);
    records.Model().Queue({"00012345", "t", "3.6V", "25.0", "50.0", longWord.toStdString()}, state);
    records.Model().Queue({"00012346", longWord.toStdString()});  // a value: not the core's words
    records.Model().Flush();
    QVERIFY(records.columnWidth(5) > needed);
    QCOMPARE(records.columnWidth(1), timeWidth);
    for (int c = 2; c < 5; ++c) QCOMPARE(records.columnWidth(c), columns[c].width);

    // A larger font: the column is fitted again to the words it has shown.
    QFont font = records.font();
    font.setPointSize(font.pointSize() * 2);
    records.setFont(font);
    QVERIFY(records.columnWidth(5) > QFontMetrics(font).horizontalAdvance(longWord));
  }

  void scrolledAwayViewStaysOnItsRows() {
    RecordList list(record_columns::Of(TerminalKind::Th), Qt::AlignLeft);
    list.resize(600, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    Fill(list, 200);
    QTRY_VERIFY_WITH_TIMEOUT(list.verticalScrollBar()->maximum() > 0, 20000);  // laid out
    list.scrollTo(list.Model().index(100, 0), QAbstractItemView::PositionAtTop);
    const QString looked = TopRowInSight(list);
    QCOMPARE(looked, QString("99"));
    for (int i = 200; i < 230; ++i) list.Model().Queue({std::to_string(i), "t"});
    list.Model().Flush();
    QCOMPARE(list.Model().rowCount(), 230);
    QCOMPARE(TopRowInSight(list), looked);
    list.Model().InsertTop({"230"});  // one at a time too
    QCOMPARE(TopRowInSight(list), looked);
  }

  void viewAtTheTopShowsTheNewestRow() {
    RecordList list(record_columns::Of(TerminalKind::Th), Qt::AlignLeft);
    list.resize(600, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    Fill(list, 200);
    QCOMPARE(list.verticalScrollBar()->value(), 0);
    QCOMPARE(TopRowInSight(list), QString("199"));
    for (int i = 200; i < 205; ++i) list.Model().Queue({std::to_string(i), "t"});
    list.Model().Flush();
    QCOMPARE(list.verticalScrollBar()->value(), 0);
    QCOMPARE(TopRowInSight(list), QString("204"));
  }

  void selectedRowStaysTheSameReport() {
    RecordList list(record_columns::Of(TerminalKind::Th), Qt::AlignLeft);
    list.resize(600, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    Fill(list, 20);
    list.selectRow(5);
    const QString chosen = list.Model().Cell(5, 0);
    for (int i = 20; i < 27; ++i) list.Model().Queue({std::to_string(i), "t"});
    list.Model().Flush();
    const QModelIndexList selected = list.selectionModel()->selectedRows();
    QCOMPARE(selected.size(), qsizetype(1));
    QCOMPARE(selected[0].data().toString(), chosen);
  }

  // A flush moves the pixels in sight rather than repainting them all: what shows afterwards
  // is what a full repaint would show, the rows in sight are the right ones and the selection
  // stays on its report.
  void aFlushShowsWhatAFullRepaintWould_data() {
    QTest::addColumn<bool>("perPixel");
    QTest::addColumn<int>("firstRowInSight");  // -1: the last row at the bottom
    QTest::addColumn<int>("queued");
    QTest::addColumn<bool>("clearFirst");   // the list is cleared in the same turn as the flush
    QTest::addColumn<int>("rowLimit");      // 0: the default
    QTest::addColumn<QString>("topAfter");  // the first cell of the top row in sight afterwards
    for (bool perPixel : {false, true}) {
      const char* mode = perPixel ? "per pixel" : "per row";
      QTest::addRow("%s, at the top", mode) << perPixel << 0 << 3 << false << 0 << "202";
      QTest::addRow("%s, at the top, more than a page", mode)
          << perPixel << 0 << 40 << false << 0 << "239";
      QTest::addRow("%s, scrolled", mode) << perPixel << 50 << 3 << false << 0 << "149";
      QTest::addRow("%s, at the bottom", mode) << perPixel << -1 << 5 << false << 0 << "";
      QTest::addRow("%s, at the bottom, oldest dropping", mode)
          << perPixel << -1 << 5 << false << 200 << "18";
      QTest::addRow("%s, cleared, then a flush", mode) << perPixel << 0 << 3 << true << 0 << "202";
    }
  }
  void aFlushShowsWhatAFullRepaintWould() {
    QFETCH(bool, perPixel);
    QFETCH(int, firstRowInSight);
    QFETCH(int, queued);
    QFETCH(bool, clearFirst);
    QFETCH(int, rowLimit);
    QFETCH(QString, topAfter);
    RecordList list(record_columns::Of(TerminalKind::Th), Qt::AlignLeft);
    if (perPixel) list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    if (rowLimit > 0) list.Model().SetRowLimit(static_cast<std::size_t>(rowLimit));
    list.resize(600, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    Fill(list, 200);
    QTRY_VERIFY_WITH_TIMEOUT(list.verticalScrollBar()->maximum() > 0, 20000);  // laid out
    if (firstRowInSight < 0) {
      list.scrollToBottom();
    } else {
      list.scrollTo(list.Model().index(firstRowInSight, 0), QAbstractItemView::PositionAtTop);
    }
    // A selected report in sight, so its highlight must move with its row or stay put.
    const int selectedRow = list.rowAt(list.viewport()->height() / 2);
    list.selectRow(selectedRow);
    const QString chosen = list.Model().Cell(selectedRow, 0);
    const QString looked = TopRowInSight(list);
    CompareScreenWithFreshPaint(list);
    if (QTest::currentTestFailed()) return;

    if (clearFirst) list.Model().Clear();
    for (int i = 200; i < 200 + queued; ++i) list.Model().Queue({std::to_string(i), "t"});
    list.Model().Flush();
    CompareScreenWithFreshPaint(list);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(TopRowInSight(list), topAfter.isEmpty() ? looked : topAfter);
    if (clearFirst) return;
    const QModelIndexList selected = list.selectionModel()->selectedRows();
    QCOMPARE(selected.size(), qsizetype(1));
    QCOMPARE(selected[0].data().toString(), chosen);
  }

  // The delegate keeps what it looked up and shaped: a list whose rows, column widths or font
  // change after it has painted shows what a list built afresh with them shows.
  void aChangedListShowsWhatAFreshOneWould_data() {
    QTest::addColumn<int>("change");
    QTest::addRow("other rows in the same places") << 0;
    QTest::addRow("a column narrows: its text is cut") << 1;
    QTest::addRow("the font grows") << 2;
  }
  void aChangedListShowsWhatAFreshOneWould() {
    QFETCH(int, change);
    const std::uint32_t state = 1U << 5;
    const auto fill = [state](RecordList& list, const char* word, const char* value) {
      for (int i = 0; i < 12; ++i) {
        list.Model().Queue({"0001234" + std::to_string(i % 10), "2026-12-31 23:59:59:999", "3.6V",
                            value, "-" + std::string(value), word},
                           state);
      }
      list.Model().Flush();
    };
    RecordList used(record_columns::Of(TerminalKind::Th), Qt::AlignLeft);
    used.resize(800, 300);
    used.show();
    QVERIFY(QTest::qWaitForWindowExposed(&used));
    fill(used, "正常上报", "25.0");
    used.viewport()->grab();  // paints, so the delegate has looked the texts up

    RecordList fresh(record_columns::Of(TerminalKind::Th), Qt::AlignLeft);
    fresh.resize(800, 300);
    QFont font = used.font();
    switch (change) {
      case 0:
        used.Model().Clear();
        fill(used, "温度报警", "31.7");
        fill(fresh, "温度报警", "31.7");
        break;
      case 1:
        fill(fresh, "正常上报", "25.0");
        used.setColumnWidth(1, 60);
        break;
      case 2:
        font.setPointSize(font.pointSize() * 2);
        used.setFont(font);
        fresh.setFont(font);
        fill(fresh, "正常上报", "25.0");
        break;
    }
    for (int c = 0; c < used.Model().columnCount(); ++c) {
      fresh.setColumnWidth(c, used.columnWidth(c));
    }
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    const QImage shown = used.viewport()->grab().toImage();
    QCOMPARE(shown, fresh.viewport()->grab().toImage());
  }

  // The list draws its grid itself: it shows what a plain table view over the same rows, with
  // the same delegate and columns, shows.
  void paintsWhatAPlainTableViewPaints_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("scrolledBy");   // pixels, per pixel
    QTest::addColumn<bool>("rearranged");  // a column hidden, another moved
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<int>("width");
    QTest::addRow("more rows than shown") << 40 << 0 << false << false << 600;
    QTest::addRow("a row cut at the top") << 40 << 37 << false << false << 600;
    QTest::addRow("fewer rows than room") << 3 << 0 << false << false << 600;
    QTest::addRow("columns narrower than the view") << 40 << 0 << false << false << 900;
    QTest::addRow("a column hidden, another moved") << 40 << 0 << true << false << 900;
    QTest::addRow("right to left") << 40 << 11 << false << true << 900;
  }
  void paintsWhatAPlainTableViewPaints() {
    QFETCH(int, rows);
    QFETCH(int, scrolledBy);
    QFETCH(bool, rearranged);
    QFETCH(bool, rightToLeft);
    QFETCH(int, width);
    RecordList list(record_columns::Of(TerminalKind::Th), Qt::AlignLeft);
    QTableView plain;
    plain.setModel(&list.Model());
    plain.setItemDelegate(new RecordDelegate(Qt::AlignLeft, &plain));
    plain.setSelectionBehavior(QAbstractItemView::SelectRows);
    plain.setWordWrap(false);
    plain.verticalHeader()->hide();
    plain.verticalHeader()->setDefaultSectionSize(list.verticalHeader()->defaultSectionSize());
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(&list), static_cast<QAbstractItemView*>(&plain)}) {
      view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
      if (rightToLeft) view->setLayoutDirection(Qt::RightToLeft);
      view->resize(width, 300);
      view->show();
      QVERIFY(QTest::qWaitForWindowExposed(view));
    }
    for (int i = 0; i < rows; ++i) {
      list.Model().InsertTop(
          {std::to_string(i), "2026-12-31 23:59:59:999", "3.6V", "25.0", "50.0", "正常上报"},
          1U << 5);
    }
    for (int c = 0; c < list.Model().columnCount(); ++c) {
      plain.setColumnWidth(c, list.columnWidth(c));
    }
    // Both laid out, the scroll bars come and gone (on a queued call).
    QTRY_COMPARE(list.verticalScrollBar()->maximum(), plain.verticalScrollBar()->maximum());
    QTRY_COMPARE(list.viewport()->size(), plain.viewport()->size());
    for (QTableView* view : {static_cast<QTableView*>(&list), &plain}) {
      if (rearranged) {
        view->hideColumn(2);
        view->horizontalHeader()->moveSection(4, 0);
      }
      view->selectRow(1);
      view->verticalScrollBar()->setValue(scrolledBy);
    }
    QCOMPARE(list.verticalScrollBar()->value(), scrolledBy);
    QCOMPARE(plain.verticalScrollBar()->value(), scrolledBy);
    QCOMPARE(list.viewport()->grab().toImage(), plain.viewport()->grab().toImage());
  }

  void cellsAreDrawn_data() {
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("firstColumnWidth");
    QTest::addRow("left") << int(Qt::AlignLeft) << 80;
    QTest::addRow("centred") << int(Qt::AlignHCenter) << 80;
    QTest::addRow("too narrow: elided") << int(Qt::AlignLeft) << 14;
  }
  void cellsAreDrawn() {
    QFETCH(int, alignment);
    QFETCH(int, firstColumnWidth);
    MeasuredList list(record_columns::Of(TerminalKind::Th), Qt::Alignment(alignment));
    list.resize(800, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.Model().InsertTop({"", "", ""});  // empty cells draw nothing, and do not fail
    list.Model().InsertTop({"00012345", "2026-12-31 23:59:59:999", "", "", "", "正常上报"});
    list.Model().InsertTop({"", "", ""});
    list.setColumnWidth(0, firstColumnWidth);
    const QImage image = list.viewport()->grab().toImage();
    const auto cell = [&list](int row, int column) {
      return list.visualRect(list.Model().index(row, column)).adjusted(1, 1, -2, -2);
    };
    if (firstColumnWidth > 40) QVERIFY(HasInk(image, cell(1, 0)));
    QVERIFY(HasInk(image, cell(1, 1)));
    QVERIFY(HasInk(image, cell(1, 5)));
    QVERIFY(!HasInk(image, cell(1, 2)));
    QVERIFY(!HasInk(image, cell(0, 0)));
    QVERIFY(!HasInk(image, cell(2, 1)));
    // A selected row is drawn differently from the others.
    list.selectRow(0);
    const QImage selected = list.viewport()->grab().toImage();
    QVERIFY(selected.pixel(cell(0, 2).center()) != image.pixel(cell(0, 2).center()));
    QVERIFY(list.sizeHintForColumn(1) > list.sizeHintForColumn(2));
  }
};

TARNWICK_QTEST(RecordListTest)
#include "record_list_qtest.moc"

// A record list's scroll bar draws again what it drew last unless its slider moved or anything
// else happened to it: after any change it shows what a plain scroll bar in the same state shows.
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <functional>

#include "qt_test_registry.h"
#include "widgets/record_scroll_bar.h"

using namespace tarnwick;

namespace {

// What `bar` shows on screen once pending paints are done.
QImage Shown(QWidget& bar) {
  for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
  const QPoint at = bar.mapTo(bar.window(), QPoint(0, 0));
  return bar.screen()
      ->grabWindow(bar.window()->winId(), at.x(), at.y(), bar.width(), bar.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

struct Step {
  const char* name;
  std::function<void(QScrollBar&)> apply;
};

}  // namespace

class RecordScrollBarTest : public QObject {
  Q_OBJECT
 private slots:
  void showsWhatAPlainBarShows_data() {
    QTest::addColumn<int>("orientation");
    QTest::addRow("vertical") << int(Qt::Vertical);
    QTest::addRow("horizontal") << int(Qt::Horizontal);
  }
  void showsWhatAPlainBarShows() {
    QFETCH(int, orientation);
    const bool vertical = orientation == Qt::Vertical;
    QWidget window;
    window.resize(400, 400);
    RecordScrollBar ours(Qt::Orientation(orientation), &window);
    QScrollBar plain(Qt::Orientation(orientation), &window);
    plain.setAutoFillBackground(true);
    const QSize size = vertical ? QSize(16, 300) : QSize(300, 16);
    // Away from the window's corner, where the pointer may rest.
    ours.setGeometry(QRect(QPoint(40, 40), size));
    plain.setGeometry(QRect(vertical ? QPoint(80, 40) : QPoint(40, 80), size));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // As the list's flushes and layouts drive it: the range grows by a flush's rows, the
    // steps are set again, the value follows the rows; the slider soon stops moving.
    const Step steps[] = {
        {"a first range", [](QScrollBar& b) { b.setRange(0, 20); }},
        {"the range grows", [](QScrollBar& b) { b.setRange(0, 120); }},
        {"the range grows, slider at its least",
         [](QScrollBar& b) {
           for (int m = 220; m <= 2020; m += 100) b.setRange(0, m);
         }},
        {"steps set again", [](QScrollBar& b) { b.setPageStep(b.pageStep()); }},
        {"the page step changes", [](QScrollBar& b) { b.setPageStep(400); }},
        {"the value follows the rows", [](QScrollBar& b) { b.setValue(700); }},
        {"the value moves a little", [](QScrollBar& b) { b.setValue(b.value() + 1); }},
        {"to the end", [](QScrollBar& b) { b.setValue(b.maximum()); }},
        {"the range grows at the end", [](QScrollBar& b) { b.setMaximum(b.maximum() + 100); }},
        {"back to the start", [](QScrollBar& b) { b.setValue(0); }},
        {"disabled", [](QScrollBar& b) { b.setEnabled(false); }},
        {"the range grows while disabled", [](QScrollBar& b) { b.setMaximum(b.maximum() + 5); }},
        {"enabled again", [](QScrollBar& b) { b.setEnabled(true); }},
        {"resized", [](QScrollBar& b) { b.resize(b.size() * 3 / 4); }},
        {"no range left", [](QScrollBar& b) { b.setRange(0, 0); }},
    };
    for (const Step& step : steps) {
      step.apply(ours);
      step.apply(plain);
      QVERIFY2(Shown(ours) == Shown(plain), step.name);
      // As the list's layouts do: the bars repaint whole, with nothing about them changed.
      window.update();
      QVERIFY2(Shown(ours) == Shown(plain), qPrintable(QString("%1, repainted").arg(step.name)));
    }
  }
};

TARNWICK_QTEST(RecordScrollBarTest)
#include "record_scroll_bar_qtest.moc"

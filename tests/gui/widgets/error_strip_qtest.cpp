// The error strip: shows the latest error without the log's marker, keeps the whole text when
// it must elide, asks for the log on a click, and goes away when cleared.
#include <QSignalSpy>
#include <QTest>

#include "qt_test_registry.h"
#include "widgets/error_strip.h"

using namespace tarnwick;

// Exercises the strip as a lone widget without a main window. ShowError() makes it visible and
// stores the line with at most one leading ">" removed; Error() returns that full text, while
// text() may hold a shortened form that depends on the width. Clear() returns it to the hidden,
// empty state it starts in.
class ErrorStripTest : public QObject {
  Q_OBJECT
 private slots:
  void hiddenUntilAnErrorComes() {
    ErrorStrip strip;
    QVERIFY(strip.isHidden());
    QVERIFY(strip.Error().isEmpty());
  }

  void showsTheTextWithoutTheLogMarker_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("shown");
    QTest::newRow("tool's own line")
        << QString::fromUtf8(">串口未打开") << QString::fromUtf8("串口未打开");
    QTest::newRow("no marker") << QString::fromUtf8("串口未打开")
                               << QString::fromUtf8("串口未打开");
    QTest::newRow("marker only once") << QString(">>x") << QString(">x");
  }
  void showsTheTextWithoutTheLogMarker() {
    QFETCH(QString, line);
    QFETCH(QString, shown);
    ErrorStrip strip;
    strip.ShowError(line);
    QVERIFY(!strip.isHidden());
    QCOMPARE(strip.Error(), shown);
    // Only the beginning is compared, so the tooltip may carry more after the error.
    QVERIFY(strip.toolTip().startsWith(shown));
  }

  void longTextIsElidedButKeptWhole() {
    ErrorStrip strip;
    // Eighty pixels cannot hold the 70 characters below, which forces the elision.
    strip.resize(80, 20);
    const QString text = QString::fromUtf8("很长的错误信息").repeated(10);
    strip.ShowError(text);
    QCOMPARE(strip.Error(), text);
    QVERIFY(strip.text().size() < text.size());
    QVERIFY(strip.toolTip().startsWith(text));
  }

  void clickAsksForTheLog() {
    ErrorStrip strip;
    strip.resize(200, 20);
    strip.ShowError("x");
    QSignalSpy clicked(&strip, &ErrorStrip::clicked);
    QTest::mouseClick(&strip, Qt::LeftButton);
    QCOMPARE(clicked.size(), 1);
    QTest::mouseClick(&strip, Qt::RightButton);
    // The count stays at one: a right click must not ask for the log.
    QCOMPARE(clicked.size(), 1);
  }

  void clearHidesAndEmpties() {
    ErrorStrip strip;
    strip.ShowError("x");
    strip.Clear();
    QVERIFY(strip.isHidden());
    QVERIFY(strip.Error().isEmpty());
    QVERIFY(strip.toolTip().isEmpty());
  }
};

TARNWICK_QTEST(ErrorStripTest)
#include "error_strip_qtest.moc"

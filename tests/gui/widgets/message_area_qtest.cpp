// The status bar's message area: the idle text until an error comes, the latest error without
// the log's marker, the whole text kept when it must elide, the log asked for on a click on an
// error, and back to the idle text when cleared; never hidden by itself.
#include <QSignalSpy>
#include <QTest>

#include "qt_test_registry.h"
#include "widgets/message_area.h"

using namespace tarnwick;

class MessageAreaTest : public QObject {
  Q_OBJECT
 private slots:
  void idleTextUntilAnErrorComes() {
    MessageArea area;
    area.resize(200, 20);
    area.SetIdleText(QString::fromUtf8("就绪"));
    QVERIFY(area.Error().isEmpty());
    QCOMPARE(area.text(), QString::fromUtf8("就绪"));
    QVERIFY(area.toolTip().isEmpty());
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
    MessageArea area;
    area.resize(200, 20);
    area.ShowError(line);
    QCOMPARE(area.Error(), shown);
    QCOMPARE(area.text(), shown);
    QVERIFY(area.toolTip().startsWith(shown));
  }

  void longTextIsElidedButKeptWhole() {
    MessageArea area;
    area.resize(80, 20);
    const QString text = QString::fromUtf8("很长的错误信息").repeated(10);
    area.ShowError(text);
    QCOMPARE(area.Error(), text);
    QCOMPARE(area.Whole(), text);
    QVERIFY(area.text().size() < text.size());
    QVERIFY(area.toolTip().startsWith(text));
    area.Clear();
    area.SetIdleText(text);
    QVERIFY(area.text().size() < text.size());
    QCOMPARE(area.toolTip(), text);
  }

  void onlyAClickOnAnErrorAsksForTheLog() {
    MessageArea area;
    area.resize(200, 20);
    area.SetIdleText(QString::fromUtf8("就绪"));
    QSignalSpy clicked(&area, &MessageArea::clicked);
    QTest::mouseClick(&area, Qt::LeftButton);
    QCOMPARE(clicked.size(), 0);
    area.ShowError("x");
    QTest::mouseClick(&area, Qt::LeftButton);
    QCOMPARE(clicked.size(), 1);
    QTest::mouseClick(&area, Qt::RightButton);
    QCOMPARE(clicked.size(), 1);
  }

  void clearGoesBackToTheIdleText() {
    MessageArea area;
    area.resize(200, 20);
    area.SetIdleText(QString::fromUtf8("就绪"));
    area.ShowError("x");
    area.Clear();
    QVERIFY(area.Error().isEmpty());
    QCOMPARE(area.text(), QString::fromUtf8("就绪"));
    QVERIFY(area.toolTip().isEmpty());
  }
};

TARNWICK_QTEST(MessageAreaTest)
#include "message_area_qtest.moc"

// Every row of the command table has its button on its kind's page, showing the row's text;
// pressing it empties the row's boxes and sends the row's frame type, code and guard (the
// writes' payloads are the pages' own tests).
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "gui/fake_sink.h"
#include "kind/kind_table.h"
#include "kind/page_commands.h"
#include "page_widget_test_support.h"
#include "pages/page_controls.h"
#include "pages/page_factory.h"
#include "pages/sensor_page.h"
#include "qt_test_registry.h"

using namespace tarnwick;
using namespace tarnwick::testing;

class PageCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void factoryMakesThePageOfEachKind() {
    FakeSink sink;
    for (const KindInfo& kind : kKindTable) {
      std::unique_ptr<SensorPage> page(NewSensorPage(kind.kind, sink, nullptr));
      QVERIFY(page);
      QCOMPARE(page->Kind(), kind.kind);
      QCOMPARE(page->PageNumber(), PageOf(kind.kind));
      QCOMPARE(page->Records() != nullptr, !kind.listColumns.empty());
    }
  }

  void everyCommandSendsItsRow() {
    SettingsSandbox settings;
    FakeSink sink(true);
    for (const PageCommand& command : kPageCommands) {
      const QByteArray what = QByteArray(KindName(command.kind).data()) + " " +
                              SideName(command.side).data() + " " + command.Name().data();
      std::unique_ptr<SensorPage> page(NewSensorPage(command.kind, sink, nullptr));
      auto* button = qobject_cast<QPushButton*>(page->Control(command.button));
      QVERIFY2(button, what);
      QCOMPARE(button->text(), PageText(command.text));
      // A write sends what the controls encode: each page's own tests read those frames.
      if (command.op == CommandOp::Write) continue;
      for (int box : command.empties) {
        if (box) Edit(*page, box)->setText("old");
      }
      QSignalSpy sent(page.get(), &SensorPage::commandSent);
      sink.written.clear();
      // The temperature/humidity page's "进入升级" is never enabled; its command is the same.
      if (button->isEnabled()) {
        button->click();
      } else {
        page->RunCommand(command);
      }
      QCOMPARE(sent.size(), 1);
      QCOMPARE(SentCommand(sent[0]), &command);
      QCOMPARE(sink.written.size(), std::size_t{1});
      const std::vector<std::uint8_t>& frame = sink.written[0];
      QCOMPARE(frame[5], FrameTypeOf(command.kind));
      QVERIFY2(frame[6] == command.code, what);
      const auto guard = GuardPayload(command.guard, page->Guards());
      const std::vector<std::uint8_t> payload(frame.begin() + 8, frame.end() - 2);
      const std::vector<std::uint8_t> expected =
          guard ? std::vector<std::uint8_t>(guard->begin(), guard->end())
                : std::vector<std::uint8_t>{0x00};  // a command without data carries one 00
      QVERIFY2(payload == expected, what);
      for (int box : command.empties) {
        if (box) QVERIFY2(Edit(*page, box)->text().isEmpty(), what);
      }
    }
  }
};

TARNWICK_QTEST(PageCommandsTest)
#include "page_commands_qtest.moc"

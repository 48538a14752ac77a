// Core messages with data inside show in English with their data untouched, and in Chinese
// exactly as the core made them.
#include <QTest>
#include <QTranslator>
#include <chrono>

#include "monitor/traffic_describer.h"
#include "profile/profile_texts.h"
#include "qt_test_registry.h"
#include "station/failure_reason.h"
#include "text/core_message.h"
#include "upgrade/upgrade_texts.h"
#include "widgets/core_text.h"

using namespace tarnwick;
using namespace std::chrono_literals;

class CoreTextTest : public QObject {
  Q_OBJECT

  static void AddRows() {
    QTest::addColumn<QString>("chinese");
    QTest::addColumn<QString>("english");
    const auto row = [](const char* name, const std::string& text, const char* english) {
      QTest::newRow(name) << QString::fromStdString(text) << QString::fromUtf8(english);
    };
    row("open failed", OpenFailedText("/tmp/新.bin", "No such file"),
        "Cannot open the file: /tmp/新.bin\nNo such file");
    row("image changed", ImageChangedText("/tmp/a.bin", 4096),
        "Cannot read the file: /tmp/a.bin\nThe file changed during the upgrade (it had 4096 bytes "
        "at the start); upgrade stopped");
    row("no reply at a block", NoReplyText(WhereText(3, false), 5000ms),
        "No reply within 5 s after block 3; upgrade stopped.\nPut the terminal into upgrade mode "
        "again, then press \"APP upgrade\" to start over.");
    row("port lost at the end packet", PortLostText(WhereText(9, true), 9, 9),
        "Port disconnected; the upgrade stopped at the end packet (terminal confirmed 9 of 9 "
        "blocks).\nOpen the port again, put the terminal into upgrade mode again, then press "
        "\"APP upgrade\" to start over.");
    row("log line of a message's first line", LogLineOf(PortLostText(WhereText(2, false), 1, 9)),
        ">Port disconnected; the upgrade stopped at block 2 (terminal confirmed 1 of 9 blocks).");
    row("not confirmed", LogLineOf(NotConfirmedText(0x5A)),
        ">The terminal did not confirm the new program (result byte 0x5A).");
    row("early verdict", EarlyVerdictLogText(kEndReplyVerdictText),
        ">Upgrade: the terminal's end reply (06) came before the end packet was sent; ignored");
    row("early verdict with terminal words", EarlyVerdictLogText("\"DCK\""),
        ">Upgrade: \"DCK\" came before the end packet was sent; ignored");
    row("version mismatch", VersionMismatchReason("V1.3", "第2块"),
        "Version mismatch: expected V1.3, got 第2块");
    row("profile key with its type",
        CoreMessage{kProfileWrongTypeFormat, {"nb.period", kWantedIntegerWord}}.Text(),
        "Profile file: nb.period has the wrong type, expected an integer");
    row("unit list line with its counts",
        CoreMessage{kUnitListValueCountFormat, {"12", "3", "4"}}.Text(),
        "Unit list line 12 has 3 values, expected 4");
    row("profile key given the page default",
        CoreMessage{kProfileKeyDefaultedFormat, {"nb.remote_port", "6666"}}.Text(),
        "Profile file lacks nb.remote_port; the page default is used: 6666");
    row("unit list line stopping short",
        CoreMessage{kUnitListShortRowFormat, {"5", "period, nb.remote_port"}}.Text(),
        "Unit list line 5 lacks period, nb.remote_port; the profile's values are kept");
    row("data holding a marker", OpenFailedText("/tmp/%2.bin", "x"),
        "Cannot open the file: /tmp/%2.bin\nx");
    row("plain terminal data", std::string("SMK-V1.4"), "SMK-V1.4");
  }

 private slots:
  void chineseIsTheCoresOwnText_data() { AddRows(); }
  void chineseIsTheCoresOwnText() {
    QFETCH(QString, chinese);
    QCOMPARE(CoreText(chinese.toStdString()), chinese);
  }

  void englishKeepsTheData_data() { AddRows(); }
  void englishKeepsTheData() {
    QFETCH(QString, chinese);
    QFETCH(QString, english);
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/i18n/tarnwick_gui_en.qm")));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    const QString shown = CoreText(chinese.toStdString());
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(shown, english);
  }

  // The monitor's words: fixed texts in English, what the terminal sent (a version, a hex
  // address) and the numbers as they were; in Chinese exactly the journal's words.
  void trafficWordsInBothLanguages_data() {
    QTest::addColumn<QString>("hex");
    QTest::addColumn<bool>("fromTerminal");
    QTest::addColumn<QString>("english");
    QTest::newRow("version reply") << "5E 00 00 30 39 B3 D3 06 4E 42 2D 31 2E 32 A1 16" << true
                                   << "Collector NB read version reply, version "
                                      "\"NB-1.2\", checksum OK";
    QTest::newRow("length byte differs")
        << "5E 00 00 30 39 B2 02 02 01 02 03 04 87 16" << true
        << "Tilt angle report, checksum OK, length byte 2 does not match the actual 14 bytes";
    QTest::newRow("unknown type and code")
        << "5E FF FF FF FF B4 9A 01 00 A9 16" << false << "unknown type B4 code 9A, checksum OK";
    QTest::newRow("alarm acknowledgement")
        << "5E 00 00 30 39 16" << false << "alarm acknowledgement, address 00 00 30 39";
    QTest::newRow("nb ack") << "FA 80 EF 00 41 43 4B 00 0D" << true
                            << "NB upgrade reply \"ACK\" (kind EF)";
    QTest::newRow("garbage") << "01 02 03" << true << "unrecognized (3 bytes)";
  }
  void trafficWordsInBothLanguages() {
    QFETCH(QString, hex);
    QFETCH(bool, fromTerminal);
    QFETCH(QString, english);
    const QByteArray raw = QByteArray::fromHex(hex.toLatin1());
    const std::vector<std::uint8_t> bytes(raw.begin(), raw.end());
    const auto direction =
        fromTerminal ? TrafficDirection::FromTerminal : TrafficDirection::ToTerminal;
    const TrafficDescription d = TrafficDescriber().Describe(direction, bytes);
    QCOMPARE(CoreText(d.phrases), QString::fromStdString(d.words));
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/i18n/tarnwick_gui_en.qm")));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    const QString shown = CoreText(d.phrases);
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(shown, english);
  }
};

TARNWICK_QTEST(CoreTextTest)
#include "core_text_qtest.moc"

// Core messages travel as format and data and are shown where they are shown: in Chinese
// exactly as the journal and the files keep them, in English with their data untouched and the
// core's words among their arguments translated too.
#include <QTest>
#include <QTranslator>
#include <cerrno>
#include <chrono>
#include <vector>

#include "decode/device_replies.h"
#include "export/export_failure.h"
#include "monitor/traffic_describer.h"
#include "profile/profile_texts.h"
#include "profile/section_check.h"
#include "qt_test_registry.h"
#include "station/failure_reason.h"
#include "text/core_message.h"
#include "upgrade/upgrade_texts.h"
#include "widgets/core_text.h"

using namespace tarnwick;
using namespace std::chrono_literals;

namespace {

// Checks one table of messages from the core against two expected texts each, Chinese and English.
// Every entry pairs a built message with both strings, and the two table-driven tests walk the
// same entries by index: one without a translator, one with the English translation installed
// around the conversion. A third test takes raw bytes through the traffic describer and compares
// its phrases with its own finished words, then with English. The translator is application-wide
// state, so it is removed again within the test that installs it; the Chinese comparisons depend
// on none being active.
struct Case {
  const char* name;
  CoreMessage message;
  const char* chinese;
  const char* english;
};

// An argument given as a plain string is data and must come out unchanged in both languages, while
// one given as a CoreMessage is translated as well. So the version mismatch keeps "第2块" in its
// English text, but kWantedIntegerWord turns into "an integer". A new entry needs both expected
// texts, since both tests run over the whole table.
const std::vector<Case>& Cases() {
  // Built on the first call and kept, so the references taken by the tests stay valid and an index
  // means the same entry in every call. The entry whose path is "/tmp/%2.bin" guards the filling
  // of arguments: if they were put in one after another, the second one, "x", would also replace
  // the %2 inside the path and give "/tmp/x.bin".
  static const std::vector<Case> cases = {
      {"version log line",
       {kVersionLogFormat, {"V1.2-%1"}},
       "<当前设备版本号:V1.2-%1",
       "<Device version:V1.2-%1"},
      {"open failed", OpenFailedText("/tmp/新.bin", "No such file"),
       "打开文件失败: /tmp/新.bin\nNo such file",
       "Cannot open the file: /tmp/新.bin\nNo such file"},
      {"image changed", ImageChangedText("/tmp/a.bin", 4096),
       "读取文件失败: /tmp/a.bin\n文件在升级过程中被改动(开始时为 4096 字节), 升级已停止",
       "Cannot read the file: /tmp/a.bin\nThe file changed during the upgrade (it had 4096 bytes "
       "at the start); upgrade stopped"},
      {"no reply at a block", NoReplyText(WhereText(3, false), 5000ms),
       "第3块发出后 5 "
       "秒内没有回复，升级已停止。\n请让终端重新进入升级模式，再按\"APP升级\"从头开始。",
       "No reply within 5 s after block 3; upgrade stopped.\nPut the terminal into upgrade mode "
       "again, then press \"APP upgrade\" to start over."},
      {"port lost at the end packet", PortLostText(WhereText(9, true), 9, 9),
       "串口已断开，升级在结束包中止(终端已确认 9 块，共 9 "
       "块)。\n请重新打开串口，让终端重新进入升级"
       "模式，再按\"APP升级\"从头开始。",
       "Port disconnected; the upgrade stopped at the end packet (terminal confirmed 9 of 9 "
       "blocks).\nOpen the port again, put the terminal into upgrade mode again, then press "
       "\"APP upgrade\" to start over."},
      {"log line of a message's first line", LogLineOf(PortLostText(WhereText(2, false), 1, 9)),
       ">串口已断开，升级在第2块中止(终端已确认 1 块，共 9 块)。",
       ">Port disconnected; the upgrade stopped at block 2 (terminal confirmed 1 of 9 blocks)."},
      {"not confirmed", LogLineOf(NotConfirmedText(0x5A)), ">终端没有确认新程序(结果字节为 0x5A)。",
       ">The terminal did not confirm the new program (result byte 0x5A)."},
      {"early verdict", EarlyVerdictLogText({kEndReplyVerdictText}),
       ">升级: 结束包发出前收到终端的结束回复(06)，已忽略",
       ">Upgrade: the terminal's end reply (06) came before the end packet was sent; ignored"},
      {"early verdict with terminal words", EarlyVerdictLogText(DataMessage("\"DCK\"")),
       ">升级: 结束包发出前收到\"DCK\"，已忽略",
       ">Upgrade: \"DCK\" came before the end packet was sent; ignored"},
      // What the terminal sent is data, even where it looks like the core's words.
      {"version mismatch", VersionMismatchReason("V1.3", "第2块"),
       "版本不符：应为 V1.3，实为 第2块", "Version mismatch: expected V1.3, got 第2块"},
      {"read-back differences",
       DifferencesReason(TerminalKind::Smoke, {{RadioSide::Lora, "network_address", "3", "4"},
                                               {RadioSide::Nb, "remote_port", "5683", "5684"}}),
       "网络地址: 写入 3，读回 4；NB 远程端口: 写入 5683，读回 5684",
       "Network: wrote 3, read back 4; NB Port: wrote 5683, read back 5684"},
      {"profile key with its type",
       {kProfileWrongTypeFormat, {"nb.period", CoreMessage{kWantedIntegerWord}}},
       "配置文件的 nb.period 类型不对，应为整数",
       "Profile file: nb.period has the wrong type, expected an integer"},
      {"unit list line with its counts",
       {kUnitListValueCountFormat, {"12", "3", "4"}},
       "逐台列表第 12 行有 3 个值，应为 4 个",
       "Unit list line 12 has 3 values, expected 4"},
      {"profile key given the page default",
       {kProfileKeyDefaultedFormat, {"nb.remote_port", "6666"}},
       "配置文件缺少 nb.remote_port，已取页面默认值：6666",
       "Profile file lacks nb.remote_port; the page default is used: 6666"},
      {"unit list line stopping short",
       {kUnitListShortRowFormat, {"5", "period, nb.remote_port"}},
       "逐台列表第 5 行缺少 period, nb.remote_port，沿用配置中的值",
       "Unit list line 5 lacks period, nb.remote_port; the profile's values are kept"},
      {"unit list value refused by the encoder",
       CheckFieldValue(TerminalKind::Th, RadioSide::Lora, "network_address", "300",
                       {kUnitListKeyWhereFormat, {"3"}})
           .error()
           .message,
       "逐台列表第 3 行的 network_address 超出范围，允许范围 0~255",
       "Unit list line 3: network_address Out of range; allowed 0~255"},
      {"save failed with the system's cause",
       {kProfileSaveFailedFormat, {SystemErrorText(ENOSPC)}},
       "保存配置文件失败：磁盘空间已满",
       "Saving the profile failed: The disk is full"},
      {"export failed without a cause", ExportFailedMessage(OtherExportFailure({}, "lxw: 3")),
       "导出Excel失败：lxw: 3", "Excel export failed: lxw: 3"},
      {"data holding a marker", OpenFailedText("/tmp/%2.bin", "x"), "打开文件失败: /tmp/%2.bin\nx",
       "Cannot open the file: /tmp/%2.bin\nx"},
      {"plain terminal data", DataMessage("SMK-V1.4"), "SMK-V1.4", "SMK-V1.4"},
  };
  return cases;
}

}  // namespace

class CoreTextTest : public QObject {
  Q_OBJECT

  static void AddRows() {
    // The column carries an index instead of the Case itself, because a type in a data column must
    // be known to Qt's meta-type system and an int already is.
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < Cases().size(); ++i) {
      QTest::newRow(Cases()[i].name) << static_cast<int>(i);
    }
  }

 private slots:
  // The journal's and the files' text, and the window's without a translation.
  void chineseIsTheCoresOwnText_data() { AddRows(); }
  void chineseIsTheCoresOwnText() {
    QFETCH(int, index);
    const Case& c = Cases()[static_cast<std::size_t>(index)];
    // Two routes to the same words: Text() is the core's own rendering, CoreText() the window's.
    // With no translator installed they must agree to the letter.
    QCOMPARE(QString::fromStdString(c.message.Text()), QString::fromUtf8(c.chinese));
    QCOMPARE(CoreText(c.message), QString::fromUtf8(c.chinese));
  }

  void englishKeepsTheData_data() { AddRows(); }
  void englishKeepsTheData() {
    QFETCH(int, index);
    const Case& c = Cases()[static_cast<std::size_t>(index)];
    QTranslator translator;
    // The translation is a compiled resource. Should it be absent from the test program, this
    // fails at once, and the rows do not fall back to Chinese and fail one by one on their text.
    QVERIFY(translator.load(QStringLiteral(":/i18n/tarnwick_gui_en.qm")));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // CoreText() has to run while the translator is installed, since the lookup happens during the
    // call. The result is an ordinary string, so it can be compared after the removal, and the
    // translation is gone even when the comparison fails.
    const QString shown = CoreText(c.message);
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(shown, QString::fromUtf8(c.english));
  }

  // The monitor's words: fixed texts in English, what the terminal sent (a version, a hex
  // address) and the numbers as they were; in Chinese exactly the journal's words.
  void trafficWordsInBothLanguages_data() {
    // There is no Chinese column: the expected Chinese is what the describer itself puts in its
    // words.
    QTest::addColumn<QString>("hex");
    QTest::addColumn<bool>("fromTerminal");
    QTest::addColumn<QString>("english");
    // The checksum is the low byte of the sum before it: these bytes add up to 0x3A1, hence A1.
    // The length byte 06 covers the six characters of "NB-1.2".
    QTest::newRow("version reply") << "5E 00 00 30 39 B3 D3 06 4E 42 2D 31 2E 32 A1 16" << true
                                   << "Collector NB read version reply, version "
                                      "\"NB-1.2\", checksum OK";
    // The length byte says 2 but four payload bytes follow, so the frame has 14 bytes where 12
    // would fit. The checksum still holds (sum 0x187, byte 87), and the description has to report
    // both facts.
    QTest::newRow("length byte differs")
        << "5E 00 00 30 39 B2 02 02 01 02 03 04 87 16" << true
        << "Tilt angle report, checksum OK, length byte 2 does not match the actual 14 bytes";
    QTest::newRow("unknown type and code")
        << "5E FF FF FF FF B4 9A 01 00 A9 16" << false << "unknown type B4 code 9A, checksum OK";
    // Only a start byte, four address bytes and the end byte, with no type, code or checksum; the
    // words therefore name just the address.
    QTest::newRow("alarm acknowledgement")
        << "5E 00 00 30 39 16" << false << "alarm acknowledgement, address 00 00 30 39";
    QTest::newRow("nb ack") << "FA 80 EF 00 41 43 4B 00 0D" << true
                            << "NB upgrade reply \"ACK\" (kind EF)";
    // Bytes that match no known form must still give a description, here with nothing but their
    // count.
    QTest::newRow("garbage") << "01 02 03" << true << "unrecognized (3 bytes)";
  }
  void trafficWordsInBothLanguages() {
    QFETCH(QString, hex);
    QFETCH(bool, fromTerminal);
    QFETCH(QString, english);
    // fromHex() skips the spaces between the pairs, so the rows can stay readable.
    const QByteArray raw = QByteArray::fromHex(hex.toLatin1());
    const std::vector<std::uint8_t> bytes(raw.begin(), raw.end());
    const auto direction =
        fromTerminal ? TrafficDirection::FromTerminal : TrafficDirection::ToTerminal;
    const TrafficDescription d = TrafficDescriber().Describe(direction, bytes);
    // The phrases and the finished words are two outputs of one description; this keeps them from
    // drifting apart while no translator is installed.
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

// The serial settings page: port scan, open/close toggle, keys, and what the user is told when
// a port will not open.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "app/app_test_support.h"
#include "core/ports/pipe_hotplug_source.h"
#include "platform_hooks.h"
#include "port_hotplug.h"
#include "port_scan.h"
#include "port_settings_dialog.h"
#include "ports/sysfs_device_tree.h"
#include "qt_test_registry.h"

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

// Keeps the order of the box, so comparing the result checks the sorting as well as the content.
QStringList Items(const QComboBox* box) {
  QStringList out;
  for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
  return out;
}

// Every control but the toggle is usable exactly while the port is closed.
void CheckState(const PortSettingsDialog& page, bool open) {
  // The button names what a click would do next: "关闭" while the port is open, "打开" while it is
  // closed. A failed check returns from this helper only; the calling test is marked as failed but
  // runs on.
  QCOMPARE(page.ToggleButton()->text(), QString::fromUtf8(open ? "关闭" : "打开"));
  QCOMPARE(page.PortBox()->isEnabled(), !open);
  QCOMPARE(page.SpeedBox()->isEnabled(), !open);
  QCOMPARE(page.ParityBox()->isEnabled(), !open);
  QCOMPARE(page.RefreshButton()->isEnabled(), !open);
  QVERIFY(page.ToggleButton()->isEnabled());
}

// A device tree the test changes by hand.
class HandTree : public DeviceTree {
 public:
  // Handed out as it stands at each scan. Changing it is like plugging or pulling an adapter, but
  // the page does not notice until something makes it scan again.
  std::vector<TtyDevice> devices;
  std::vector<TtyDevice> SerialDevices() override { return devices; }
};

// Maker, product and the last field are the same for each adapter made here, so two of them differ
// only in node and serial number. The tests use the serial number to follow an adapter to another
// node.
TtyDevice Adapter(const std::string& name, const std::string& serial) {
  return {name, "/dev/" + name, UsbAdapter{"FTDI", "FT232R USB UART", serial, "usb-1-2"}};
}

}  // namespace

// A test that needs a page sets up its ports first, because the list is already filled when the
// page's constructor returns. The ports come from a device tree passed in with the page, or from
// pseudo-terminals linked under COM numbers.
class PortSettingsTest : public QObject {
  Q_OBJECT
 private slots:
  void portNumberFromItemText_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("number");
    QTest::newRow("COM5") << "COM5" << 5;
    QTest::newRow("COM12") << "COM12" << 12;
    QTest::newRow("COM255") << "COM255" << 255;
    QTest::newRow("no M") << "ttyS0" << 0;
    // This number does not fit a 32-bit int either, so the parser must not overflow on it; 0 means
    // that the text names no usable port.
    QTest::newRow("beyond COM255") << "COM99999999999" << 0;
  }
  void portNumberFromItemText() {
    QFETCH(QString, item);
    QFETCH(int, number);
    QCOMPARE(PortNumberFromItem(item.toStdString()), number);
  }

  void listComesFromTheDeviceTreeWithWhatEachPortIs() {
    Session session;
    QTemporaryDir data;
    // Reads a recorded tree from the test sources instead of the machine's own, so the expected
    // list is the same everywhere.
    SysfsDeviceTree tree(TARNWICK_SOURCE_DIR "/tests/core/ports/sysfs");
    // Neither the ports folder nor the number file exists yet in the fresh temporary folder, so
    // the recorded tree alone supplies the ports.
    const PortPlaces places{(data.path() + "/ports").toStdString(),
                            (data.path() + "/com-numbers").toStdString()};
    PortSettingsDialog page(session, nullptr, {[&] { return ListPorts(tree, places); }, nullptr});
    // The COM number does not follow the node's number: ttyS0 is COM1, and the adapter on ttyUSB0
    // is COM101, the third item.
    QCOMPARE(Items(page.PortBox()), QStringList({"COM1", "COM100", "COM101", "COM102"}));
    QCOMPARE(page.PortBox()->itemData(2, Qt::ToolTipRole).toString(),
             QString("FTDI FT232R USB UART\nS/N A10K3XYZ\n/dev/ttyUSB0"));
    QCOMPARE(page.PortBox()->itemData(0, Qt::ToolTipRole).toString(), QString("/dev/ttyS0"));
    // The closed box shows the tip of its current item, which is the first one at the start.
    QCOMPARE(page.PortBox()->toolTip(), QString("/dev/ttyS0"));
    QCOMPARE(ComItemText(10), QString("COM10"));
  }

  void plugEventsRefreshTheListAndKeepTheChoice() {
    Session session;
    QTemporaryDir data;
    HandTree tree;
    tree.devices = {Adapter("ttyUSB0", "A1"), Adapter("ttyUSB1", "B2")};
    // The empty first place means no folder of linked ports; the number file starts out missing,
    // so the adapters are numbered from COM100.
    const PortPlaces places{"", (data.path() + "/com-numbers").toStdString()};
    auto source = std::make_unique<test::PipeHotplugSource>();
    // Taken before the source is moved into the page, since the pointer is empty afterwards. The
    // test plays the system by writing to this end.
    const int events = source->WriteEnd();
    PortSettingsDialog page(session, nullptr,
                            {[&] { return ListPorts(tree, places); }, std::move(source)});
    QVERIFY(page.Hotplug()->Active());
    QCOMPARE(Items(page.PortBox()), QStringList({"COM100", "COM101"}));
    // The second item is chosen on purpose: a refresh that fell back to the first one would be
    // noticed.
    page.PortBox()->setCurrentText("COM101");

    // A third adapter arrives: listed, and the choice stays.
    tree.devices.push_back(Adapter("ttyUSB2", "C3"));
    // The tree has to change before the event is sent. The event only prompts a new scan, and the
    // list is built from the tree, not from the event's text. The news arrives through the event
    // loop, hence the wait.
    QVERIFY(test::SendPlugEvents(events, "add ttyUSB2\n"));
    QTRY_COMPARE_WITH_TIMEOUT(Items(page.PortBox()), QStringList({"COM100", "COM101", "COM102"}),
                              20000);
    QCOMPARE(page.PortBox()->currentText(), QString("COM101"));

    // The first goes: the choice stays. Then the chosen one goes: the first left is chosen.
    tree.devices.erase(tree.devices.begin());
    QVERIFY(test::SendPlugEvents(events, "remove ttyUSB0\n"));
    // COM101 has moved from index 1 to index 0 here, so the choice has to be kept by port and not
    // by position.
    QTRY_COMPARE_WITH_TIMEOUT(Items(page.PortBox()), QStringList({"COM101", "COM102"}), 20000);
    QCOMPARE(page.PortBox()->currentText(), QString("COM101"));
    tree.devices.erase(tree.devices.begin());
    QVERIFY(test::SendPlugEvents(events, "remove ttyUSB1\n"));
    QTRY_COMPARE_WITH_TIMEOUT(Items(page.PortBox()), QStringList({"COM102"}), 20000);
    QCOMPARE(page.PortBox()->currentText(), QString("COM102"));

    // The adapter comes back under its own number, whatever node it gets now.
    tree.devices.push_back(Adapter("ttyUSB5", "A1"));
    // Serial number A1 had COM100 on ttyUSB0 and gets it again on ttyUSB5, so it is listed ahead
    // of COM102. A number given by node or by order of arrival would fail here.
    QVERIFY(test::SendPlugEvents(events, "add ttyUSB5\n"));
    QTRY_COMPARE_WITH_TIMEOUT(Items(page.PortBox()), QStringList({"COM100", "COM102"}), 20000);
    QCOMPARE(page.PortBox()->itemData(0, Qt::ToolTipRole).toString(),
             QString("FTDI FT232R USB UART\nS/N A1\n/dev/ttyUSB5"));
  }

  void stateFileTroubleIsLoggedOnceNotOnEveryEvent() {
    // QSignalSpy keeps signal arguments as QVariant, so the type has to be known to Qt's meta-type
    // system before the spy is used.
    qRegisterMetaType<tarnwick::LogSeverity>();
    Session session;
    QTemporaryDir data;
    HandTree tree;
    tree.devices = {Adapter("ttyUSB0", "A1")};
    // A folder where the state file belongs: it can be neither read nor written.
    const QString state = data.path() + "/com-numbers";
    // The inner folder keeps com-numbers from being an empty folder, which could simply be removed
    // to make room for a file.
    QVERIFY(QDir().mkpath(state + "/x"));
    auto source = std::make_unique<test::PipeHotplugSource>();
    const int events = source->WriteEnd();
    PortSettingsDialog page(session, nullptr,
                            {[&] {
                               return ListPorts(tree, {"", state.toStdString()});
                             },
                             std::move(source)});
    // Made after the page, so it misses the line logged during construction and counts only
    // repetitions.
    QSignalSpy log(&page, &PortSettingsDialog::logLine);
    QSignalSpy plugged(page.Hotplug(), &PortHotplug::changed);
    QVERIFY(test::SendPlugEvents(events, "add ttyUSB1\n"));
    // The list cannot serve as the sign that the event came through, because the tree, and so the
    // list, stays the same. The hotplug object's own signal is awaited instead.
    QTRY_COMPARE_WITH_TIMEOUT(plugged.size(), 1, 20000);
    page.RefreshButton()->click();
    // The adapter still gets a number although none can be stored.
    QCOMPARE(Items(page.PortBox()), QStringList({"COM100"}));
    QCOMPARE(log.size(), 0);  // said once already, when the page was made
  }

  void withoutAHotplugSourceThePageStillWorks() {
    Session session;
    HandTree tree;
    // With no source given the page turns to the system's. The check below therefore compares with
    // what the system offers on this machine, and holds with udev or without it.
    PortSettingsDialog page(session, nullptr, {[&] { return ListPorts(tree, {}); }, nullptr});
    // No udev daemon in this container: the system source is absent, and nothing complains.
    QCOMPARE(page.Hotplug()->Active(), MakeSystemHotplugSource() != nullptr);
    QCOMPARE(page.PortBox()->count(), 0);
  }

  void startStateListsPortsWithTheirDevices() {
    Session session;
    // One pseudo-terminal gets two names, COM212 first and then COM205. The list must still put
    // 205 ahead, so it is sorted by number and not by creation.
    PtyCom pty(session, 212);
    QVERIFY(pty.Ok() && pty.Link(205));
    PortSettingsDialog page(session);
    QCOMPARE(page.windowTitle(), QString::fromUtf8("串口配置页"));
    const QStringList items = Items(page.PortBox());
    // Only the last two items are compared, because the machine's own ports may be listed before
    // them.
    QVERIFY2(items.mid(items.size() - 2) == QStringList({"COM205", "COM212"}),
             qPrintable(items.join(',')));
    QCOMPARE(page.PortBox()->currentIndex(), 0);
    const int i205 = items.indexOf("COM205");
    // The tip shows the device behind the link, not the path of the link.
    QCOMPARE(page.PortBox()->itemData(i205, Qt::ToolTipRole).toString(), pty.SlavePath());
    QCOMPARE(Items(page.SpeedBox()),
             QStringList({"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"}));
    QCOMPARE(page.SpeedBox()->currentText(), QString("9600"));
    QCOMPARE(Items(page.ParityBox()), QStringList({"NO", "ODD", "EVEN"}));
    QCOMPARE(page.ParityBox()->currentIndex(), 0);
    CheckState(page, false);

    // The three labels lead to their boxes.
    QList<QWidget*> buddies;
    // A label without a buddy adds a null pointer, which matches none of the boxes. Each box must
    // be the buddy of exactly one label.
    for (QLabel* label : page.findChildren<QLabel*>()) buddies << label->buddy();
    for (QComboBox* box : {page.PortBox(), page.SpeedBox(), page.ParityBox()}) {
      QCOMPARE(buddies.count(box), 1);
    }
  }

  void toggleOpensWithTheChosenSettingsAndCloses_data() {
    QTest::addColumn<QString>("speed");
    // Serves both as the index in the parity box and as the Parity value it is compared with, so
    // the box order NO, ODD, EVEN has to match the enum: 2 is EVEN in both.
    QTest::addColumn<int>("parity");
    QTest::newRow("115200 EVEN") << "115200" << 2;
    QTest::newRow("1200 NO") << "1200" << 0;
    QTest::newRow("9600 ODD") << "9600" << 1;
  }
  void toggleOpensWithTheChosenSettingsAndCloses() {
    QFETCH(QString, speed);
    QFETCH(int, parity);
    Session session;
    PtyCom pty(session, 207);
    QVERIFY(pty.Ok());
    PortSettingsDialog page(session);
    page.PortBox()->setCurrentText("COM207");
    page.SpeedBox()->setCurrentText(speed);
    page.ParityBox()->setCurrentIndex(parity);
    page.ToggleButton()->click();
    QVERIFY(session.IsOpen());
    // The settings are read back from the opened port rather than from the page, which shows that
    // they were really passed on.
    QCOMPARE(session.Port().PortNumber(), 207);
    QCOMPARE(session.Port().Speed(), speed.toInt());
    QCOMPARE(session.Port().LineParity(), static_cast<Parity>(parity));
    CheckState(page, true);

    // Hiding and showing the page keeps the open state.
    page.show();
    page.close();
    page.show();
    CheckState(page, true);

    page.ToggleButton()->click();
    QVERIFY(!session.IsOpen());
    CheckState(page, false);
  }

  void openWithAnEmptyListDoesNothing() {
    Session session;
    QTemporaryDir empty;
    // An empty folder, so that no links are found through the variable during the scan.
    qputenv("TARNWICK_PORTS_DIR", empty.path().toLocal8Bit());
    PortSettingsDialog page(session);
    // The machine's own ttyS/ttyUSB ports may be listed; take the list away.
    page.PortBox()->clear();
    QSignalSpy log(&page, &PortSettingsDialog::logLine);
    page.ToggleButton()->click();
    QVERIFY(!session.IsOpen());
    CheckState(page, false);
    // Not even an error line is expected, as no port was chosen that could have failed.
    QCOMPARE(log.size(), 0);
    qunsetenv("TARNWICK_PORTS_DIR");
  }

  // "刷新" brings the list up to date and keeps the port the user chose; only a port that is
  // gone gives way to the first.
  void refreshKeepsTheChosenPort() {
    Session session;
    PtyCom pty(session, 230);
    // Three names for the same pseudo-terminal; removing one leaves the others usable.
    QVERIFY(pty.Ok() && pty.Link(231) && pty.Link(232));
    PortSettingsDialog page(session);
    // When COM230 goes, COM232 moves up one place, so keeping the old index would choose the wrong
    // item.
    page.PortBox()->setCurrentText("COM232");
    pty.Unlink(230);
    page.RefreshButton()->click();
    const QStringList items = Items(page.PortBox());
    QVERIFY(!items.contains("COM230"));
    QVERIFY(items.contains("COM231"));
    QCOMPARE(page.PortBox()->currentText(), QString("COM232"));
    pty.Unlink(232);
    page.RefreshButton()->click();
    // The index is checked and not a name, since a port of the machine itself may stand first.
    QCOMPARE(page.PortBox()->currentIndex(), 0);
  }

  // A simulator started while the page shows is listed without "刷新", also where no plug news
  // comes (no udev, or a link that is no adapter).
  void theShownPageFindsANewPortByItself() {
    Session session;
    HandTree tree;
    tree.devices = {Adapter("ttyUSB0", "A1")};
    QTemporaryDir data;
    const PortPlaces places{"", (data.path() + "/com-numbers").toStdString()};
    PortSettingsDialog page(session, nullptr, {[&] { return ListPorts(tree, places); }, nullptr});
    // The page looks for changes only while it is shown: not before show(), and no longer after
    // hide().
    QVERIFY(!page.Looking());
    page.show();
    QVERIFY(page.Looking());
    const QString first = page.PortBox()->currentText();
    // No plug event goes with this change, so only the page's own look can find the second
    // adapter.
    tree.devices.push_back(Adapter("ttyUSB1", "B2"));
    page.LookForChanges();  // what the page's timer calls
    QCOMPARE(page.PortBox()->count(), 2);
    QCOMPARE(page.PortBox()->currentText(), first);
    page.hide();
    QVERIFY(!page.Looking());
  }

  // The log, and so the journal, names the port opened and closed.
  void openingAndClosingAreLoggedWithThePort() {
    Session session;
    PtyCom pty(session, 233);
    QVERIFY(pty.Ok());
    PortSettingsDialog page(session);
    page.PortBox()->setCurrentText("COM233");
    page.SpeedBox()->setCurrentText("9600");
    page.ParityBox()->setCurrentIndex(2);
    QSignalSpy log(&page, &PortSettingsDialog::logLine);
    page.ToggleButton()->click();
    page.ToggleButton()->click();
    QCOMPARE(log.size(), 2);
    // The signal carries the severity and then two texts. This test reads the second text, at
    // index 2, while the failure tests below read the one at index 1.
    QCOMPARE(log[0][2].toString(), QString::fromUtf8(">串口COM233已打开,波特率9600,校验EVEN"));
    QCOMPARE(log[1][2].toString(), QString::fromUtf8(">串口COM233已关闭"));
    QCOMPARE(log[1][0].value<LogSeverity>(), LogSeverity::Normal);
  }

  void enterAndEscapeAreSwallowed() {
    Session session;
    PtyCom pty(session, 209);
    QVERIFY(pty.Ok());
    PortSettingsDialog page(session);
    page.PortBox()->setCurrentText("COM209");
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // QDialog would normally click the focused push button on Enter and close on Escape; with the
    // focus here, either would be seen at once.
    page.ToggleButton()->setFocus();
    // A key sent to a child reaches that widget first and goes on to the dialog only if it is
    // ignored, so the keys are tried on both routes.
    for (QWidget* target :
         {static_cast<QWidget*>(&page), static_cast<QWidget*>(page.ToggleButton()),
          static_cast<QWidget*>(page.SpeedBox())}) {
      for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QTest::keyClick(target, key);
        QVERIFY(page.isVisible());
        QVERIFY(!session.IsOpen());  // no button was clicked
      }
    }
    // Other keys still work: space clicks the focused button.
    QTest::keyClick(page.ToggleButton(), Qt::Key_Space);
    QVERIFY(session.IsOpen());
  }

  void portGoneSinceTheScanIsExplained() {
    Session session;
    PtyCom pty(session, 240);
    QVERIFY(pty.Ok());
    PortSettingsDialog page(session);
    page.PortBox()->setCurrentText("COM240");
    // Removed after the scan and without a refresh, so the page still offers a port that no longer
    // exists.
    pty.Unlink(240);
    QSignalSpy log(&page, &PortSettingsDialog::logLine);
    page.ToggleButton()->click();
    CheckState(page, false);
    QCOMPARE(log.size(), 1);
    QCOMPARE(log[0][0].value<LogSeverity>(), LogSeverity::Error);
    QVERIFY2(log[0][1].toString().contains(QString::fromUtf8("COM240不存在")),
             qPrintable(log[0][1].toString()));
  }

  void portHeldByAnotherProgramIsExplained() {
    Session session;
    PtyCom pty(session, 241);
    QVERIFY(pty.Ok());
    PortSettingsDialog page(session);
    page.PortBox()->setCurrentText("COM241");
    // An flock lock belongs to the open file, not to the process, so this second opening conflicts
    // with the session's just as another program's would. O_NOCTTY keeps the terminal from
    // becoming the controlling one of the test.
    const int other = ::open(pty.SlavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    QVERIFY(other >= 0 && ::flock(other, LOCK_EX | LOCK_NB) == 0);
    QSignalSpy log(&page, &PortSettingsDialog::logLine);
    // The lock has to be held during the click; closing the descriptor afterwards releases it.
    page.ToggleButton()->click();
    ::close(other);
    CheckState(page, false);
    QCOMPARE(log.size(), 1);
    QVERIFY2(log[0][1].toString().contains(QString::fromUtf8("已被其他程序占用")),
             qPrintable(log[0][1].toString()));
  }

  void failureTexts_data() {
    // The status travels as an int and is cast back in the test, so SerialStatus need not be a
    // type for test data.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("expected");
    QTest::newRow("missing") << int(SerialStatus::Missing)
                             << QString::fromUtf8(
                                    ">串口COM5不存在或已被拔出,请检查设备连接后点击\"刷新\"重试!");
    QTest::newRow("busy") << int(SerialStatus::Busy)
                          << QString::fromUtf8(
                                 ">串口COM5已被其他程序占用,请关闭占用该串口的程序后重试!");
    // The device path does not exist, so no group can be read from it, and the expected text has
    // dialout, the fallback checked in the last test.
    QTest::newRow("permission") << int(SerialStatus::PermissionDenied)
                                << QString::fromUtf8(
                                       ">没有权限打开串口COM5(/nonexistent/"
                                       "tty),请将当前用户加入dialout用户组后重新登录再试!");
    QTest::newRow("not a tty") << int(SerialStatus::NotATty)
                               << QString::fromUtf8(
                                      ">COM5(/nonexistent/tty)不是串口设备,请选择其他串口!");
    QTest::newRow("setting") << int(SerialStatus::BadSetting)
                             << QString::fromUtf8(
                                    ">串口COM5不支持所选的波特率或效验方式,请更改设置后重试!");
    QTest::newRow("other") << int(SerialStatus::Failed)
                           << QString::fromUtf8(">串口COM5打开失败:detail");
  }
  void failureTexts() {
    QFETCH(int, status);
    QFETCH(QString, expected);
    // Each row gets the same port, path and detail. The path shows only in the permission and "not
    // a tty" texts, and the detail only in the text for other failures.
    QCOMPARE(OpenFailureText(static_cast<SerialStatus>(status), 5, "/nonexistent/tty", "detail"),
             expected);
  }

  void permissionHintNamesTheDevicesGroup() {
    // /dev/null belongs to root's group on every Linux system.
    QCOMPARE(DeviceGroup("/dev/null"), QString("root"));
    // Without a device to ask, the answer is dialout, so the hint still names a group.
    QCOMPARE(DeviceGroup("/nonexistent/tty"), QString("dialout"));
  }
};

TARNWICK_QTEST(PortSettingsTest)
#include "port_settings_qtest.moc"

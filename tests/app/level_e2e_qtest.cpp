// The liquid-level page against the simulated collector: values written on each side come
// back into the controls on reading, and the collector's reports become rows. The view's own
// 10 ms timer runs, as in the program.
#include <QTest>

#include "fonts.h"
#include "gui/pages/level_test_support.h"
#include "pages/control_ids.h"
#include "qt_test_registry.h"
#include "widgets/record_list.h"

using namespace tarnwick;
using namespace tarnwick::testing;
namespace id = tarnwick::level_ids;

namespace {

// Every test passes this COM number to its own simulator. They can share it because Qt Test runs
// the slots one after another and each simulator is a local that is gone before the next test
// starts.
constexpr int kCom = 211;

}  // namespace

// Runs the level page against a separate simulator program, one per test. Each test builds
// temporary settings, a session, the simulator and then the page window, and opens the port before
// the window is made. The locals are destroyed in reverse, so the window goes first and the
// session outlives both it and the simulator. Commands go through the page window, whose result
// must be true before any control is compared, and what comes back is read from the page's
// controls or its record list.
class LevelEndToEndTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    InstallFonts();
    // A skip in initTestCase skips all the tests of the class, so a build without the simulator
    // reports a skip instead of a row of failures.
    if (!SimTerminal::Built()) QSKIP("tarnwick-sim is not built");
  }

  void writtenValuesReadBackOnBothSides() {
    TempSettings settings;
    Session session;
    SimTerminal sim(session, kCom, {"--kind", "level"});
    QVERIFY(sim.OpenPort());
    PageWindow s(session, Page::Level);
    s.view.OnSensorPage(Page::Level);
    // Page 4 is the level page. The comparison is retried while the event loop runs, because the
    // page is not expected to change within the call above.
    QTRY_COMPARE(s.view.ShownPage(), 4);

    // Each of these eleven values differs from the one put in the same control after the write, so
    // a control that the read leaves alone cannot pass by chance.
    Apply(s.page, {{id::kFrequency, "470"},
                   {id::kBreathingTime, "8ms"},
                   {id::kDeviceAddress, "12345"},
                   {id::kNetworkAddress, "7"},
                   {id::kPower, "Level2"},
                   {id::kPeriod, "1440"},
                   {id::kDeviceModel, "MX-40kq20V3TNP2L4Q8"},
                   {id::kSensorCommand, "01 04 00 00 00 02 71 cb"},
                   {id::kPowerOnTime, "300"},
                   {id::kLineSpeed, "38400"},
                   {id::kLineParity, "EVEN"}});
    QVERIFY(s.Command(id::kWrite));
    // Overwrites the controls without writing to the collector. From here on the first set exists
    // only on the simulator's side, and only a working read can bring it back.
    Apply(s.page, {{id::kFrequency, "434"},
                   {id::kBreathingTime, "32ms"},
                   {id::kDeviceAddress, "0"},
                   {id::kNetworkAddress, "0"},
                   {id::kPower, "Level7"},
                   {id::kPeriod, "1"},
                   {id::kDeviceModel, "无"},
                   {id::kSensorCommand, ""},
                   {id::kPowerOnTime, "5"},
                   {id::kLineSpeed, "9600"},
                   {id::kLineParity, "NO"}});
    QVERIFY(s.Command(id::kRead));
    // Expected texts are in the form the page shows after a read, not as typed: 470 gains two
    // decimals, 12345 is padded to eight digits as 00012345, and the sensor command comes back in
    // upper case with a space after every byte, the last one included.
    const std::pair<int, const char*> lora[] = {{id::kFrequency, "470.00"},
                                                {id::kBreathingTime, "8ms"},
                                                {id::kDeviceAddress, "00012345"},
                                                {id::kNetworkAddress, "7"},
                                                {id::kPower, "Level2"},
                                                {id::kPeriod, "1440"},
                                                {id::kDeviceModel, "MX-40kq20V3TNP2L4Q8"},
                                                {id::kSensorCommand, "01 04 00 00 00 02 71 CB "},
                                                {id::kPowerOnTime, "300"},
                                                {id::kLineSpeed, "38400"},
                                                {id::kLineParity, "EVEN"}};
    for (const auto& [control, text] : lora) {
      QCOMPARE(Shown(s.page, control), QString::fromUtf8(text));
    }

    // The same round trip for the NB controls. The sensor command is typed with a space inside a
    // byte: 0103000000018 40A must be taken as the eight bytes 01 03 00 00 00 01 84 0A, so spacing
    // in the input carries no meaning.
    Apply(s.page, {{id::kNbDeviceAddress, "4321"},
                   {id::kNbServerIp, "10.1.2.3"},
                   {id::kNbRemotePort, "5683"},
                   {id::kNbPeriod, "60"},
                   {id::kNbDeviceModel, "MX-40kq20V3TNP2L4Q8"},
                   {id::kNbSensorCommand, "0103000000018 40A"},
                   {id::kNbPowerOnTime, "10"},
                   {id::kNbLineSpeed, "19200"},
                   {id::kNbLineParity, "ODD"}});
    QVERIFY(s.Command(id::kNbWrite));
    // Again all nine controls get a value other than the one just written, before the read.
    Apply(s.page, {{id::kNbDeviceAddress, "0"},
                   {id::kNbServerIp, "0.0.0.0"},
                   {id::kNbRemotePort, "6666"},
                   {id::kNbPeriod, "1"},
                   {id::kNbDeviceModel, "无"},
                   {id::kNbSensorCommand, ""},
                   {id::kNbPowerOnTime, "5"},
                   {id::kNbLineSpeed, "9600"},
                   {id::kNbLineParity, "NO"}});
    QVERIFY(s.Command(id::kNbRead));
    // The NB address comes back as 4321, without the padding to eight digits that the LoRa address
    // gets.
    const std::pair<int, const char*> nb[] = {{id::kNbDeviceAddress, "4321"},
                                              {id::kNbServerIp, "10.1.2.3"},
                                              {id::kNbRemotePort, "5683"},
                                              {id::kNbPeriod, "60"},
                                              {id::kNbDeviceModel, "MX-40kq20V3TNP2L4Q8"},
                                              {id::kNbSensorCommand, "01 03 00 00 00 01 84 0A "},
                                              {id::kNbPowerOnTime, "10"},
                                              {id::kNbLineSpeed, "19200"},
                                              {id::kNbLineParity, "ODD"}};
    for (const auto& [control, text] : nb) {
      QCOMPARE(Shown(s.page, control), QString::fromUtf8(text));
    }
    // The LoRa side kept what was written to it.
    QCOMPARE(Shown(s.page, id::kPeriod), QString("1440"));
  }

  void versionsOfBothSides() {
    TempSettings settings;
    Session session;
    // The two versions differ, so a reply that lands in the other side's control fails the
    // comparison.
    SimTerminal sim(session, kCom,
                    {"--kind", "level", "--version", "LV-E2E", "--nb-version", "NB-E2E"});
    QVERIFY(sim.OpenPort());
    PageWindow s(session, Page::Level);
    QVERIFY(s.Command(id::kReadVersion));
    QCOMPARE(s.page.ControlText(id::kVersion), QString("LV-E2E"));
    // The LoRa version has to be read first: its control must hold a text before the NB read for
    // the emptiness check at the end to mean anything.
    QVERIFY(s.Command(id::kNbReadVersion));
    QCOMPARE(s.page.ControlText(id::kNbVersion), QString("NB-E2E"));
    // Reading the NB version emptied the LoRa one.
    QCOMPARE(s.page.ControlText(id::kVersion), QString());
  }

  void enterUpgradeCarriesTheConfiguredGuard() {
    TempSettings settings;
    Session session;
    // Set before the page window is built, so the value is in place whether the page reads it on
    // construction or on the command. The simulator gets the same BEEF on its command line.
    settings.Set(kUpgradeGuardKey, "BEEF");
    SimTerminal sim(session, kCom, {"--kind", "level", "--upgrade-guard", "BEEF"});
    QVERIFY(sim.OpenPort());
    PageWindow s(session, Page::Level);
    QVERIFY(s.Command(id::kEnterUpgrade));
  }

  void reportsBecomeRows() {
    TempSettings settings;
    Session session;
    SimTerminal sim(session, kCom, {"--kind", "level", "--report-every", "1"});
    QVERIFY(sim.OpenPort());
    PageWindow s(session, Page::Level);
    const RecordListModel& model = s.page.Records()->Model();
    // At least two rows, not exactly two, since reports keep coming while the check is retried.
    // The limit is ten seconds instead of the macro's default five.
    QTRY_VERIFY_WITH_TIMEOUT(model.rowCount() >= 2, 10000);
    // No event loop runs between here and the last check, so a later report cannot push another
    // row into this place meanwhile. The measured numbers vary, so only their units are checked.
    const auto& row = model.Row(0);
    QCOMPARE(row[0], QString("00012345"));
    QVERIFY(row[2].endsWith('v'));
    QVERIFY(row[3].endsWith('m'));
    QCOMPARE(row[4], QString::fromUtf8("正常上报"));
    QCOMPARE(s.view.ShownPage(), 0);  // they land while the log page is on show
  }
};

TARNWICK_QTEST(LevelEndToEndTest)
#include "level_e2e_qtest.moc"

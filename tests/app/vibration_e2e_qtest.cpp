// The vibration page against the simulated terminal: values written come back into the
// controls on reading, and the tests carry the configured guard text. The view's own 10 ms
// timer runs, as in the program.
#include <QTest>

#include "fonts.h"
#include "gui/pages/level_test_support.h"
#include "pages/control_ids.h"
#include "qt_test_registry.h"

using namespace tarnwick;
using namespace tarnwick::testing;
namespace id = tarnwick::vibration_ids;

namespace {
// Both tests use this COM number one after the other; each simulator is a local, so the first is
// destroyed before the second starts.
constexpr int kCom = 212;
}  // namespace

class VibrationEndToEndTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    InstallFonts();
    // A skip in initTestCase skips every test of the class, so the tests need no check of their
    // own.
    if (!SimTerminal::Built()) QSKIP("tarnwick-sim is not built");
  }

  void writtenValuesReadBack() {
    TempSettings settings;
    Session session;
    SimTerminal sim(session, kCom, {"--kind", "vibration", "--version", "SHAKE-E2E"});
    QVERIFY(sim.OpenPort());
    PageWindow s(session, Page::Vibration);
    s.view.OnSensorPage(Page::Vibration);
    // The page change comes from the view's timer, so this retries with the event loop running
    // instead of comparing once.
    QTRY_COMPARE(s.view.ShownPage(), 5);

    Apply(s.page, {{id::kFrequency, "470"},
                   {id::kBreathingTime, "16ms"},
                   {id::kNodeAddress, "4242"},
                   {id::kNetworkAddress, "9"},
                   {id::kPower, "Level2"},
                   {id::kAlarmOff, ""},
                   {id::kCollectionTime, "30"},
                   {id::kTemperatureAlarm, "45"},
                   {id::kXAlarm, "1.5"},
                   {id::kYAlarm, "-2.25"},
                   {id::kZAlarm, "100"}});
    QVERIFY(s.Command(id::kWrite));
    // Every control gets a value different from the one written, and nothing is sent. A control
    // that shows its first value after the read can only have got it from the terminal.
    Apply(s.page, {{id::kFrequency, "434"},
                   {id::kBreathingTime, "32ms"},
                   {id::kNodeAddress, "0"},
                   {id::kNetworkAddress, "0"},
                   {id::kPower, "Level7"},
                   {id::kAlarmOn, ""},
                   {id::kCollectionTime, "5"},
                   {id::kTemperatureAlarm, "60"},
                   {id::kXAlarm, "90"},
                   {id::kYAlarm, "90"},
                   {id::kZAlarm, "90"}});
    QVERIFY(s.Command(id::kRead));
    // The text read back is formatted, not echoed: "470" shows as "470.00", "4242" is padded to
    // "00004242" and "1.5" becomes "1.50".
    const std::pair<int, const char*> shown[] = {
        {id::kFrequency, "470.00"},    {id::kBreathingTime, "16ms"}, {id::kNodeAddress, "00004242"},
        {id::kNetworkAddress, "9"},    {id::kPower, "Level2"},       {id::kCollectionTime, "30"},
        {id::kTemperatureAlarm, "45"}, {id::kXAlarm, "1.50"},        {id::kYAlarm, "-2.25"},
        {id::kZAlarm, "100.00"}};
    for (const auto& [control, text] : shown) {
      QCOMPARE(Shown(s.page, control), QString::fromUtf8(text));
    }
    // The second Apply chose kAlarmOn, so the read has to check one button and clear the other.
    QVERIFY(s.page.IsChecked(id::kAlarmOff));
    QVERIFY(!s.page.IsChecked(id::kAlarmOn));

    QVERIFY(s.Command(id::kReadVersion));
    QCOMPARE(s.page.ControlText(id::kVersion), QString("SHAKE-E2E"));
  }

  void testsCarryTheConfiguredGuard() {
    TempSettings settings;
    Session session;
    // The guard is stored before the page window exists, and the simulator is given the same text,
    // so both ends agree when the three commands run.
    settings.Set(kTestGuardKey, "WXYZ");
    SimTerminal sim(session, kCom, {"--kind", "vibration", "--test-guard", "WXYZ"});
    QVERIFY(sim.OpenPort());
    PageWindow s(session, Page::Vibration);
    QVERIFY(s.Command(id::kPowerTest));
    QVERIFY(s.Command(id::kSensitivityTest));
    QVERIFY(s.Command(id::kReset));
  }
};

TARNWICK_QTEST(VibrationEndToEndTest)
#include "vibration_e2e_qtest.moc"

// The pages' shared pieces: settings read at start-up, what may be typed into an edit, and the
// warning hook.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include "page_widget_test_support.h"
#include "pages/page_message.h"
#include "pages/page_settings.h"
#include "qt_test_registry.h"
#include "widgets/typed_input.h"

using namespace tarnwick;
using namespace tarnwick::testing;

using Ip = std::array<std::uint8_t, 4>;
// Lets QtTest store an Ip in a data column. The alias is needed because the comma in
// std::array<std::uint8_t, 4> would split the macro's argument in two.
Q_DECLARE_METATYPE(Ip)

class PageHelpersTest : public QObject {
  Q_OBJECT
  SettingsSandbox settings_;

 private slots:
  // QtTest calls this after each data row, so a row whose key is absent doesn't find the value
  // that an earlier row set.
  void cleanup() { settings_.Clear(); }

  void guardValuesFromTheSettingsFile_data() {
    QTest::addColumn<QString>("upgrade");  // "-": key absent
    QTest::addColumn<QString>("test");
    QTest::addColumn<QString>("upgradeBytes");
    QTest::addColumn<QString>("testBytes");
    QTest::newRow("absent: defaults") << "-"
                                      << "-"
                                      << "A5 5A"
                                      << "54 45 53 54";
    // The upgrade value is read as hex digits, the test value as characters whose codes are the
    // bytes: W is 57.
    QTest::newRow("both set") << "0x1234"
                              << "WXYZ"
                              << "12 34"
                              << "57 58 59 5A";
    // Five hex digits and lower-case letters are both refused, and each key then gets its default.
    QTest::newRow("invalid: defaults") << "12345"
                                       << "wxyz"
                                       << "A5 5A"
                                       << "54 45 53 54";
    // Hex digits may be lower case, spaced and without 0x. The short "AB" sends only its own key
    // back to the default; the other keeps its value.
    QTest::newRow("one of two") << "be ef"
                                << "AB"
                                << "BE EF"
                                << "54 45 53 54";
  }
  void guardValuesFromTheSettingsFile() {
    QFETCH(QString, upgrade);
    QFETCH(QString, test);
    QFETCH(QString, upgradeBytes);
    QFETCH(QString, testBytes);
    if (upgrade != "-") settings_.Set("guards/upgrade", upgrade);
    if (test != "-") settings_.Set("guards/test", test);
    const GuardValues g = LoadGuardValues();
    QCOMPARE(Bytes(g.upgrade.begin(), g.upgrade.end()), Hex(upgradeBytes));
    QCOMPARE(Bytes(g.test.begin(), g.test.end()), Hex(testBytes));
  }

  void serverAddressSetting_data() {
    QTest::addColumn<QString>("setting");  // "-": key absent
    QTest::addColumn<Ip>("address");
    QTest::newRow("absent") << "-" << Ip{0, 0, 0, 0};
    QTest::newRow("set") << "192.168.0.1" << Ip{192, 168, 0, 1};
    QTest::newRow("blanks around") << " 10.1.2.3 " << Ip{10, 1, 2, 3};
    QTest::newRow("field above 255") << "10.1.2.256" << Ip{0, 0, 0, 0};
    QTest::newRow("three fields") << "10.1.2" << Ip{0, 0, 0, 0};
    QTest::newRow("a name") << "example.org" << Ip{0, 0, 0, 0};
    QTest::newRow("empty field") << "10..2.3" << Ip{0, 0, 0, 0};
  }
  void serverAddressSetting() {
    QFETCH(QString, setting);
    QFETCH(Ip, address);
    if (setting != "-") settings_.Set(kSmokeServerKey, setting);
    QCOMPARE(LoadServerAddress(kSmokeServerKey), address);
    // The level key is never set here, so the fallback passed in comes back whatever the smoke key
    // holds. The parentheses around the last Ip keep its commas from splitting the macro's
    // arguments.
    QCOMPARE(LoadServerAddress(kLevelServerKey, Ip{1, 2, 3, 4}), (Ip{1, 2, 3, 4}));
  }

  void digitsOnlyWhenTyped() {
    QLineEdit edit;
    TypedInput::Attach(&edit, TypedInput::Chars::Digits);
    QTest::keyClicks(&edit, "4a3-4.5");
    QCOMPARE(edit.text(), QString("4345"));
    // Text the program puts there stays, and can be corrected key by key.
    edit.setText("434.00");
    // The filter judges what is being inserted, not the text already there, so the point in
    // "434.00" doesn't block editing.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), QString("434.0"));
    QTest::keyClicks(&edit, "x7");
    QCOMPARE(edit.text(), QString("434.07"));
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClicks(&edit, "-1");
    QCOMPARE(edit.text(), QString("1434.07"));
    // The refused minus sign left the cursor at 0, and only the accepted 1 moved it on.
    QCOMPARE(edit.cursorPosition(), 1);
  }

  void typedLengthLimitSparesProgramText() {
    QLineEdit edit;
    TypedInput::Attach(&edit, TypedInput::Chars::Digits, 10);
    QTest::keyClicks(&edit, "123456789012");
    QCOMPARE(edit.text(), QString("1234567890"));
    edit.setText("-2147483648");  // eleven characters from a reply
    QCOMPARE(edit.text(), QString("-2147483648"));
    QTest::keyClicks(&edit, "9");
    QCOMPARE(edit.text(), QString("-2147483648"));
    // Two deletions bring eleven characters down to nine, so the first 7 fits as the tenth and the
    // second is dropped.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClicks(&edit, "77");
    QCOMPARE(edit.text(), QString("-214748367"));
  }

  void pastedTextIsFilteredToo() {
    QLineEdit edit;
    TypedInput::Attach(&edit, TypedInput::Chars::Digits, 6);
    edit.setText("12");
    edit.setCursorPosition(1);
    // Filtering comes before cutting to length. The digits are 34567, there is room for 6 - 2 = 4,
    // and 3456 goes in between 1 and 2. Cutting first would leave only "3a4b", and so 34.
    QApplication::clipboard()->setText("3a4b5c6d7");
    edit.paste();
    QCOMPARE(edit.text(), QString("134562"));
  }

  void decimalTakesOnePoint() {
    QLineEdit edit;
    TypedInput::Attach(&edit, TypedInput::Chars::Decimal, 7);
    // The second point, the letter and the minus sign are dropped one by one while the 0 between
    // them is kept, giving "470.50".
    QTest::keyClicks(&edit, "470.5.0a-");
    QCOMPARE(edit.text(), QString("470.50"));
    edit.clear();
    QApplication::clipboard()->setText("1.2.3");
    edit.paste();
    QCOMPARE(edit.text(), QString("1.23"));
    // Room for the highest read-back frequency.
    edit.clear();
    // Eight characters against a limit of seven that counts the point, so the last 9 is lost.
    QTest::keyClicks(&edit, "1023.999");
    QCOMPARE(edit.text(), QString("1023.99"));
  }

  void anyCharsAcceptsAMinusSign() {
    QLineEdit edit;
    TypedInput::Attach(&edit, TypedInput::Chars::Any);
    QTest::keyClicks(&edit, "-5");
    QCOMPARE(edit.text(), QString("-5"));
  }

  void warningNamesTheField() {
    PageMessage message;
    QString shown;
    message.SetHook([&](const QString&, const QString& text) { shown = text; });
    // The warning is the label, a blank and the message; the third member, "frequency", does not
    // appear in it.
    message.WarnEncodeError(nullptr, EncodeError{"发送频率:", {"no register value"}, "frequency"});
    QCOMPARE(shown, QString::fromUtf8("发送频率: no register value"));
  }
};

TARNWICK_QTEST(PageHelpersTest)
#include "page_helpers_qtest.moc"

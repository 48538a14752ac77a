// The IP address control types as the usual four-field control does, and what it shows is
// what it gives.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include "qt_test_registry.h"
#include "widgets/ip_address_edit.h"

using namespace tarnwick;

namespace {

// Drives an IpAddressEdit through key clicks, pastes and its setters, and compares the texts of
// its four fields with one "a|b|c|d" string. FieldAt looks a field up by object name, field0 to
// field3, so the tests depend on those names. CurrentField and Type ask the control for its focus
// widget instead, which lets them follow the cursor from field to field. The table-driven tests
// run in a fixed order: the start address first, then the cursor, then the keys or the paste, and
// the comparison last.
QLineEdit* FieldAt(IpAddressEdit& edit, int i) {
  return edit.findChild<QLineEdit*>(QString("field%1").arg(i));
}

// The field that has the cursor: the last one of the control given focus.
int CurrentField(IpAddressEdit& edit) {
  // Gives -1 when none of the four fields has the focus, a value that no row of the table expects.
  for (int i = 0; i < 4; ++i) {
    if (edit.focusWidget() == FieldAt(edit, i)) return i;
  }
  return -1;
}

// "192|168|0|1": the four fields as shown.
QString Shown(const IpAddressEdit& edit) {
  // These are the raw texts, not the numbers: an empty field leaves an empty piece, as in "1|||",
  // and "001" keeps its zeros.
  const auto texts = edit.FieldTexts();
  return QStringList{texts[0], texts[1], texts[2], texts[3]}.join('|');
}

// Each character goes to the field that has the cursor at that moment. "<" stands for
// Backspace, "[" and "]" for the left and right arrows.
void Type(IpAddressEdit& edit, const QString& keys) {
  for (QChar c : keys) {
    // Looked up again for every character, because a dot, an arrow or a third digit may just have
    // moved the cursor. A pointer kept from before the loop would send the remaining keys to the
    // wrong field.
    QWidget* target = edit.focusWidget();
    // A failure here leaves only Type; it is recorded, and the calling test goes on to its own
    // comparisons.
    QVERIFY(target);
    if (c == '<') {
      QTest::keyClick(target, Qt::Key_Backspace);
    } else if (c == '[') {
      QTest::keyClick(target, Qt::Key_Left);
    } else if (c == ']') {
      QTest::keyClick(target, Qt::Key_Right);
    } else {
      QTest::keyClick(target, c.toLatin1());
    }
  }
}

}  // namespace

class IpAddressEditTest : public QObject {
  Q_OBJECT

 private slots:
  void typing_data() {
    QTest::addColumn<QString>("start");  // "a.b.c.d", or "" for four empty fields
    QTest::addColumn<int>("field");      // where the cursor starts (at the field's end)
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("cursorIn");

    QTest::newRow("dots move on") << "" << 0 << "10.1.2.3"
                                  << "10|1|2|3" << 3;
    // A third digit moves on by itself; the dot typed after it is not a second move.
    QTest::newRow("192.168.0.1") << "" << 0 << "192.168.0.1"
                                 << "192|168|0|1" << 3;
    // No dot is typed at all. The zeros of "001" count as digits, and the last field has nowhere
    // to move on to, so the cursor stays in field 3.
    QTest::newRow("third digits move on") << "" << 0 << "192168001001"
                                          << "192|168|001|001" << 3;
    QTest::newRow("3-digit moves then dot") << "" << 0 << "1921680.1"
                                            << "192|168|0|1" << 3;
    // The second 0 would make 300, so it is dropped. The field keeps 30, and with two digits in it
    // the cursor does not move.
    QTest::newRow("300 is refused as typed") << "" << 0 << "300"
                                             << "30|||" << 0;
    // The 6 is refused and leaves 25, the dot moves on, 255 fills field 1 and moves on by itself,
    // and the last 5 lands in field 2.
    QTest::newRow("256 refused, 255 moves on") << "" << 0 << "256.2555"
                                               << "25|255|5|" << 2;
    QTest::newRow("letters do nothing") << "" << 0 << "1a9-2"
                                        << "192|||" << 1;
    QTest::newRow("dot in an empty field stays") << "" << 0 << ".."
                                                 << "|||" << 0;
    QTest::newRow("dot in the last field stays") << "1.2.3.4" << 3 << ".5"
                                                 << "1|2|3|45" << 3;
    // The first Backspace only crosses back to field 0 and deletes nothing there; the second takes
    // the 2 off 12.
    QTest::newRow("backspace in an empty field moves back, then deletes") << "" << 0 << "12.<<"
                                                                          << "1|||" << 0;
    QTest::newRow("backspace empties a field, moves back, deletes") << "10.1.2.3" << 2 << "<<<"
                                                                    << "10|||3" << 1;
    QTest::newRow("backspace in the first field deletes only") << "10.1.2.3" << 0 << "<<<"
                                                               << "|1|2|3" << 0;
    // From the end of field 1, one left arrow passes its 1 and the next crosses to the end of
    // field 0. There 7 makes 107 and moves on to field 1. The right arrow then crosses to the
    // start of field 2, so 8 goes before the 2 and gives 82.
    QTest::newRow("arrows cross fields") << "10.1.2.3" << 1 << "[[7]]8"
                                         << "107|1|82|3" << 2;
    // The second 0 completes 100 and moves on, and the dot after it is swallowed. The 9 then
    // replaces the 2 in field 1 rather than making 29.
    QTest::newRow("a moved-to field is replaced") << "1.2.3.4" << 0 << "00.9"
                                                  << "100|9|3|4" << 1;
  }
  void typing() {
    QFETCH(QString, start);
    QFETCH(int, field);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(int, cursorIn);

    IpAddressEdit edit;
    // A new control already has four empty fields, so an empty start needs no call.
    if (!start.isEmpty()) QVERIFY(edit.SetText(start));
    edit.FocusField(field, IpAddressEdit::Cursor::AtEnd);
    Type(edit, keys);
    QCOMPARE(Shown(edit), shown);
    QCOMPARE(CurrentField(edit), cursorIn);
  }

  void whatIsShownIsWhatIsGiven() {
    IpAddressEdit edit;
    edit.FocusField(0, IpAddressEdit::Cursor::AtEnd);
    Type(edit, "192.168.0.1");
    QCOMPARE(edit.Fields(), (std::array<std::uint8_t, 4>{192, 168, 0, 1}));
    QCOMPARE(edit.Text(), QString("192.168.0.1"));
    // The old control sent 192.0.0.0 for these keys, and 255 for a field showing 300.
    Type(edit, "<<<300");
    QCOMPARE(Shown(edit), QString("192|168|30|"));
    // An empty field is given as 0.
    QCOMPARE(edit.Fields(), (std::array<std::uint8_t, 4>{192, 168, 30, 0}));
  }

  void pasteFillsAllFour_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("shown");
    QTest::newRow("into the first field") << 0 << "192.168.0.1"
                                          << "192|168|0|1";
    QTest::newRow("into the third field") << 2 << "10.20.30.40"
                                          << "10|20|30|40";
    // Blanks and the line end around the address are dropped before it is read.
    QTest::newRow("blanks around") << 1 << " 8.8.4.4\n"
                                   << "8|8|4|4";
    QTest::newRow("a field above 255: nothing") << 0 << "10.1.2.256"
                                                << "1|2|3|4";
    QTest::newRow("three fields: nothing") << 0 << "10.1.2"
                                           << "1|2|3|4";
    QTest::newRow("a name: nothing") << 0 << "example.org"
                                     << "1|2|3|4";
    // Less than a whole address goes in at the cursor: 5 after the 2 makes 25.
    QTest::newRow("digits into one field") << 1 << "5"
                                           << "1|25|3|4";
    // The paste is refused as a whole; the first 0 alone would have fitted and made 30.
    QTest::newRow("digits making 300: nothing") << 2 << "00"
                                                << "1|2|3|4";
  }
  void pasteFillsAllFour() {
    QFETCH(int, field);
    QFETCH(QString, clipboard);
    QFETCH(QString, shown);
    IpAddressEdit edit;
    QVERIFY(edit.SetText("1.2.3.4"));
    edit.FocusField(field, IpAddressEdit::Cursor::AtEnd);
    // The clipboard is shared by the whole application, so each row puts its own text there before
    // pasting.
    QApplication::clipboard()->setText(clipboard);
    QTest::keyClick(edit.focusWidget(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Shown(edit), shown);
  }

  // The context menu's paste (and a drop) bypasses the keys: its result is judged afterwards.
  void pasteWithoutKeysIsJudgedToo() {
    IpAddressEdit edit;
    QApplication::clipboard()->setText("172.16.0.9");
    FieldAt(edit, 0)->paste();
    QCOMPARE(Shown(edit), QString("172|16|0|9"));
    QApplication::clipboard()->setText("999");
    // With the old 16 selected, the paste would leave 999 alone in the field. That is above 255,
    // so the field must return to 16.
    FieldAt(edit, 1)->selectAll();
    FieldAt(edit, 1)->paste();
    QCOMPARE(Shown(edit), QString("172|16|0|9"));
  }

  void setTextTakesOnlyAWholeAddress() {
    IpAddressEdit edit;
    QVERIFY(edit.SetText("0.0.0.0"));
    QVERIFY(!edit.SetText("1.2.3"));
    QVERIFY(!edit.SetText("1.2.3.4.5"));
    QVERIFY(!edit.SetText("1..3.4"));
    QVERIFY(!edit.SetText("1.2.3.x"));
    // The address set first is still there, so a refused SetText changes no field, not even those
    // before the bad part.
    QCOMPARE(Shown(edit), QString("0|0|0|0"));
    edit.SetFields({255, 0, 7, 1});
    QCOMPARE(Shown(edit), QString("255|0|7|1"));
  }

  void focusGoesToTheFirstField() {
    QWidget window;
    auto* edit = new IpAddressEdit(&window);
    edit->setFocus();
    // The window is never shown, so this asks which child it has noted for the focus, not which
    // widget has the keyboard.
    QCOMPARE(window.focusWidget(), FieldAt(*edit, 0));
  }
};

TARNWICK_QTEST(IpAddressEditTest)
#include "ip_address_edit_qtest.moc"

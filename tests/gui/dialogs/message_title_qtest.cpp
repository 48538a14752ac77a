// Every message box of the program carries the program's title, wherever it is shown from.
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QWidget>

#include "dialogs/upgrade_hooks.h"
#include "pages/page_message.h"
#include "qt_test_registry.h"
#include "widgets/program_title.h"

using namespace tarnwick;

// Runs one check per parent: none, an untitled window, a window with its own title. Each row sends
// a warning through the page's message object, then an upgrade message through the desktop hooks,
// and compares both titles with the program's.
class MessageTitleTest : public QObject {
  Q_OBJECT
 private slots:
  void titleIsTheProgramsWhateverTheParent_data() {
    QTest::addColumn<QString>("parentTitle");  // "-": no parent at all
    QTest::newRow("no parent") << "-";
    QTest::newRow("untitled window") << "";
    QTest::newRow("dialog of its own") << QString::fromUtf8("NB升级");
  }
  void titleIsTheProgramsWhateverTheParent() {
    QFETCH(QString, parentTitle);
    QWidget window;
    window.setWindowTitle(parentTitle);
    // An empty title is a case of its own, so "-" stands for the null parent.
    QWidget* parent = parentTitle == "-" ? nullptr : &window;
    const QString expected = QString::fromUtf8(kProgramTitle);

    PageMessage message;
    QString pageTitle;
    message.SetHook([&pageTitle](const QString& t, const QString&) { pageTitle = t; });
    message.Warn(parent, "x");
    QCOMPARE(pageTitle, expected);

    DesktopUpgradeHooks().showMessage(parent, UserMessage{{"升级中"}, false});
    QMessageBox* box = nullptr;
    // The condition also sets box: the active modal widget is tried first, then any visible
    // top-level message box. It is retried because showMessage may return before the box is up.
    QTRY_VERIFY((box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) || [&box] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if ((box = qobject_cast<QMessageBox*>(w)) && w->isVisible()) return true;
      }
      return false;
    }());
    QCOMPARE(box->windowTitle(), expected);
    // Nothing to choose after an upgrade's outcome: one button.
    QCOMPARE(box->buttons().size(), qsizetype{1});
    // A box left open could be found by the next row's search.
    box->close();
  }
};

TARNWICK_QTEST(MessageTitleTest)
#include "message_title_qtest.moc"

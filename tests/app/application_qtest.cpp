// The application at start: Qt's own texts in Chinese, and a settings file that is no regular
// file is passed over with a red line instead of hanging the start.
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include "app/app_test_support.h"
#include "application.h"
#include "main_view.h"
#include "main_window.h"
#include "pages/level_page.h"
#include "pages/control_ids.h"
#include "qt_test_registry.h"

using namespace tarnwick;
using namespace tarnwick::testing;

// Checks the running application object: Chinese texts in Qt's own widgets, and how Start() deals
// with the settings file. The slots share one Application, created by RunUnderApplication() and
// fetched through QCoreApplication::instance(). The two slots that call Start() first point
// XDG_CONFIG_HOME at a temporary folder holding their own tarnwick.ini, and unset it at the end.
class ApplicationTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test pairs this with qtTextsAreChinese() by name and runs that slot once per row.
  void qtTextsAreChinese_data() {
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("chinese");
    QTest::newRow("OK") << "QPlatformTheme"
                        << "OK"
                        << "确定";
    QTest::newRow("Cancel") << "QPlatformTheme"
                            << "Cancel"
                            << "取消";
    // The & marks the shortcut letter; the Chinese text keeps the letter in brackets, so it is
    // part of the comparison.
    QTest::newRow("Yes") << "QPlatformTheme"
                         << "&Yes"
                         << "是(&Y)";
    QTest::newRow("No") << "QPlatformTheme"
                        << "&No"
                        << "否(&N)";
  }
  void qtTextsAreChinese() {
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, chinese);
    // translate() returns the source text when it finds no translation, so a missing one fails
    // here: "Cancel" would be compared with "取消".
    QCOMPARE(QCoreApplication::translate(context.toLatin1(), source.toLatin1()), chinese);
  }

  void standardButtonsAndDialogsSpeakChinese() {
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Ok)->text(), QString::fromUtf8("确定"));
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8("取消"));

    QMessageBox box(QMessageBox::Warning, "t", "x", QMessageBox::Ok);
    // Detailed text makes QMessageBox add its details button, which has the action role and is
    // found by that role below.
    box.setDetailedText("why");
    // Starts false, so the check also fails if the box has no such button.
    bool detailsChinese = false;
    for (QAbstractButton* b : box.buttons()) {
      if (box.buttonRole(b) == QMessageBox::ActionRole) {
        detailsChinese = !b->text().contains("Details") && !b->text().isEmpty();
      }
    }
    QVERIFY(detailsChinese);

    // Qt's own file dialog, as the upgrade and export dialogs use it.
    QFileDialog dialog;
    // A native dialog would have no Qt button box for findChild() to return.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* open = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(open);
    // Looks for the word within the text, since the button may also carry a shortcut letter.
    QVERIFY2(open->button(QDialogButtonBox::Open)->text().contains(QString::fromUtf8("打开")),
             qPrintable(open->button(QDialogButtonBox::Open)->text()));
  }

  void settingsFileThatIsAPipeIsPassedOver() {
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // Has to be set before Start(), which looks for the settings file.
    qputenv("XDG_CONFIG_HOME", root.path().toLocal8Bit());
    QVERIFY(QDir(root.path()).mkpath("tarnwick"));
    const QString ini = root.path() + "/tarnwick/tarnwick.ini";
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a plain
    // read of the settings would never return.
    QCOMPARE(::mkfifo(ini.toLocal8Bit().constData(), 0600), 0);

    auto* app = qobject_cast<Application*>(QCoreApplication::instance());
    QVERIFY(app);
    QVERIFY(app->Start());  // would block reading the pipe
    const std::vector<LogEntry> lines = LogEntries(*app->Window()->View()->LogView());
    QVERIFY(!lines.empty());
    // The last line of the log is the one judged, for its colour here and for naming the file
    // below.
    QCOMPARE(lines.back().colour, kRedColour);
    QVERIFY2(lines.back().text.contains(ini), qPrintable(lines.back().text));
    QCOMPARE(app->Settings().linkReplyTimeout.count(), 3000);  // the defaults
    // Answers the exit question at once, so closing the window does not wait for a user.
    app->Window()->SetExitQuestion([](QWidget*) { return true; });
    qunsetenv("XDG_CONFIG_HOME");
  }
  // The timings in the settings file reach the page requests and both upgrades.
  void settingsReachTheWatchdogs() {
    QTemporaryDir root;
    QVERIFY(root.isValid());
    qputenv("XDG_CONFIG_HOME", root.path().toLocal8Bit());
    QVERIFY(QDir(root.path()).mkpath("tarnwick"));
    QFile ini(root.path() + "/tarnwick/tarnwick.ini");
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // Both sections use the same key name with different values, so a mix-up would show: 1500 must
    // reach the page requests and 20000 the upgrade. The 1500 also differs from the default of
    // 3000.
    ini.write("[Link]\nreply_timeout_ms=1500\n[Upgrade]\nreply_timeout_ms=20000\n");
    // Closing writes out the buffered text before Start() reads the file.
    ini.close();

    auto* app = qobject_cast<Application*>(QCoreApplication::instance());
    QVERIFY(app);
    QVERIFY(app->Start());
    MainView* view = app->Window()->View();
    QCOMPARE(view->Request().Limit().count(), 1500);
    auto* fota = qobject_cast<QPushButton*>(view->Level()->Control(level_ids::kNbFota));
    QVERIFY(fota);
    // The click is handled before mouseClick() returns, so the dialog can be checked without
    // waiting.
    QTest::mouseClick(fota, Qt::LeftButton);
    QVERIFY(view->Level()->UpgradeDialog());
    QCOMPARE(view->Level()->UpgradeDialog()->Upgrade().ReplyTimeout().count(), 20000);
    view->Level()->UpgradeDialog()->close();
    app->Window()->SetExitQuestion([](QWidget*) { return true; });
    qunsetenv("XDG_CONFIG_HOME");
  }
};

namespace {

// The slots cast the application instance to Application, so one is built here before the test
// object and outlives it. qExec() returns the number of failures, which makes 0 a pass.
int RunUnderApplication(int argc, char** argv) {
  Application app(argc, argv);
  ApplicationTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace

TARNWICK_QTEST_MAIN(ApplicationTest, RunUnderApplication)

#include "application_qtest.moc"

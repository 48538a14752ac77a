// Which language the window speaks: --lang first, else the locale's language (English only for
// an English locale), and an Application made without a choice stays Chinese even when the
// process runs under an English locale, as the tests do on an English machine.
#include <QDialogButtonBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include "application.h"
#include "command_line.h"
#include "gui/pages/page_widget_test_support.h"
#include "interface_language.h"
#include "main_window.h"
#include "qt_test_registry.h"
#include "session.h"
#include "text_toolbar.h"

using namespace tarnwick;
using namespace tarnwick::testing;

Q_DECLARE_METATYPE(tarnwick::InterfaceLanguage)

class InterfaceLanguageTest : public QObject {
  Q_OBJECT
  SettingsSandbox settings_;

 private slots:
  void choice_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<InterfaceLanguage>("expected");
    const auto en = InterfaceLanguage::English;
    const auto zh = InterfaceLanguage::Chinese;
    QTest::newRow("English locale") << ""
                                    << "en_US.UTF-8" << en;
    QTest::newRow("bare en") << ""
                             << "en" << en;
    QTest::newRow("British with modifier") << ""
                                           << "en_GB@euro" << en;
    QTest::newRow("Chinese locale") << ""
                                    << "zh_CN.UTF-8" << zh;
    QTest::newRow("German locale") << ""
                                   << "de_DE.UTF-8" << zh;
    QTest::newRow("C locale") << ""
                              << "C" << zh;
    QTest::newRow("C.UTF-8") << ""
                             << "C.UTF-8" << zh;
    QTest::newRow("POSIX") << ""
                           << "POSIX" << zh;
    QTest::newRow("no locale") << ""
                               << "" << zh;
    QTest::newRow("not en: eo") << ""
                                << "eo" << zh;
    QTest::newRow("--lang zh beats English") << "zh"
                                             << "en_US.UTF-8" << zh;
    QTest::newRow("--lang en beats C") << "en"
                                       << "C" << en;
  }
  void choice() {
    QFETCH(QString, option);
    QFETCH(QString, locale);
    QFETCH(InterfaceLanguage, expected);
    QCOMPARE(ChooseInterfaceLanguage(option, locale), expected);
  }

  // As the C library orders them for messages: LC_ALL, LC_MESSAGES, then LANG (en_US, see main).
  void messagesLocaleOrder() {
    qputenv("LC_MESSAGES", "fr_FR.UTF-8");
    QCOMPARE(MessagesLocaleName(), QString("fr_FR.UTF-8"));
    qputenv("LC_ALL", "de_DE.UTF-8");
    QCOMPARE(MessagesLocaleName(), QString("de_DE.UTF-8"));
    qputenv("LC_ALL", "");  // set but empty counts as unset
    QCOMPARE(MessagesLocaleName(), QString("fr_FR.UTF-8"));
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    QCOMPARE(MessagesLocaleName(), QString("en_US.UTF-8"));
  }

  void commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("version");
    QTest::addColumn<bool>("refused");
    QTest::newRow("nothing") << QStringList{} << "" << false << false;
    QTest::newRow("--lang en") << QStringList{"--lang", "en"} << "en" << false << false;
    QTest::newRow("--lang zh") << QStringList{"--lang", "zh"} << "zh" << false << false;
    QTest::newRow("--lang fr") << QStringList{"--lang", "fr"} << "" << false << true;
    QTest::newRow("--lang alone") << QStringList{"--lang"} << "" << false << true;
    QTest::newRow("--lang before a flag") << QStringList{"--lang", "--demo"} << "" << false << true;
    QTest::newRow("--version") << QStringList{"--version"} << "" << true << false;
    QTest::newRow("--help") << QStringList{"--help"} << "" << false << false;
    QTest::newRow("with demo") << QStringList{"--demo", "smoke", "--lang", "en"} << "en" << false
                               << false;
  }
  void commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, language);
    QFETCH(bool, version);
    QFETCH(bool, refused);
    arguments.prepend("tarnwick");
    const CommandLine options = ParseCommandLine(arguments);
    QCOMPARE(options.language, language);
    QCOMPARE(options.version, version);
    QCOMPARE(!options.error.isEmpty(), refused);
    QCOMPARE(options.help, arguments.contains("--help"));
  }

  // --help prints the options and exits, also where no display could be opened.
  void helpPrintsWithoutADisplay() {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("QT_QPA_PLATFORM", "xcb");  // a window would fail to open here
    tool.setProcessEnvironment(env);
    tool.start(QString(TARNWICK_BINARY_DIR) + "/tarnwick", {"--help"});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.exitCode(), 0);
    const QString out = QString::fromUtf8(tool.readAllStandardOutput());
    QVERIFY2(
        out.startsWith("Usage: tarnwick") && out.contains("--demo") && out.contains("--version"),
        qPrintable(out));
  }

  // main() set LANG to en_US; the Application was made without a choice.
  void applicationWithoutAChoiceIsChinese() {
    QCOMPARE(MessagesLocaleName(), QString("en_US.UTF-8"));
    Session session;
    MainWindow frame(session);
    frame.SetExitQuestion([](QWidget*) { return true; });
    QCOMPARE(frame.ToolBar()->actions().first()->text(), QString::fromUtf8("串口"));
    QDialogButtonBox buttons(QDialogButtonBox::Ok);
    QCOMPARE(buttons.button(QDialogButtonBox::Ok)->text(), QString::fromUtf8("确定"));
  }

  // Both translation files the build embeds are found; the window's texts turn English.
  void englishTranslationsAreEmbedded() {
    QVERIFY(QFile::exists(":/i18n/tarnwick_app_en.qm"));
    InstallInterfaceLanguage(*QCoreApplication::instance(), InterfaceLanguage::English);
    Session session;
    MainWindow frame(session);
    frame.SetExitQuestion([](QWidget*) { return true; });
    QCOMPARE(frame.ToolBar()->actions().first()->text(), QString("Serial"));
  }
};

namespace {

int RunOnEnglishMachine(int argc, char** argv) {
  // An English machine: the test must still see the Chinese window.
  qputenv("LANG", "en_US.UTF-8");
  qunsetenv("LC_ALL");
  qunsetenv("LC_MESSAGES");
  Application app(argc, argv);
  InterfaceLanguageTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace

TARNWICK_QTEST_MAIN(InterfaceLanguageTest, RunOnEnglishMachine)

#include "interface_language_qtest.moc"

// The program's settings file: where it is, what is passed over, and the timings and checks
// read from it.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include "pages/app_settings.h"
#include "pages/page_settings.h"
#include "qt_test_registry.h"
#include "settings/settings_reader.h"

using namespace tarnwick;

namespace {

// What stands at a settings path in a case.
enum class Entry { None, File, Pipe, Folder, Device, Dangling };

// Puts one kind of entry at path and returns whether that worked, so a case whose setup failed
// stops at QVERIFY instead of testing the wrong thing. The text matters only for Entry::File.
bool Make(const QString& path, Entry entry, const QByteArray& text) {
  // The parent folder is made for every kind, None included, so "nothing there" means an existing
  // folder without the file.
  QDir().mkpath(QFileInfo(path).path());
  const QByteArray local = path.toLocal8Bit();
  switch (entry) {
    case Entry::None:
      return true;
    case Entry::File: {
      QFile f(path);
      // write() returns the number of bytes taken, or -1 on error, so the comparison also catches
      // a short write. An empty text gives 0 == 0 and passes. f is flushed and closed when it goes
      // out of scope, before the settings are read.
      return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
    }
    case Entry::Pipe:
      // Opening a pipe for reading waits until a writer appears, and no case here opens one.
      return ::mkfifo(local.constData(), 0600) == 0;
    case Entry::Folder:
      return QDir().mkpath(path);
    case Entry::Device:
      // Reading /dev/zero never reaches an end. A link to it gives the path a device without the
      // rights that creating a device node would need.
      return ::symlink("/dev/zero", local.constData()) == 0;
    case Entry::Dangling:
      // symlink() succeeds although its target does not exist, which is just the state wanted.
      return ::symlink("/nonexistent/tarnwick.ini", local.constData()) == 0;
  }
  return false;
}

}  // namespace

// Lets QVariant carry an Entry, which addColumn<Entry> and QFETCH need. It has to stand at global
// scope, after the enum is complete.
Q_DECLARE_METATYPE(Entry)

class ProgramSettingsTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test runs this before each data row as well as before each test function, so every row
  // starts with an empty folder and no entry is left from the row before.
  void init() {
    root_ = std::make_unique<QTemporaryDir>();
    QVERIFY(root_->isValid());
    // Points the configuration lookup at the temporary folder. The paths built in the tests rest
    // on this, and without it the user's own settings would decide the results.
    qputenv("XDG_CONFIG_HOME", root_->path().toLocal8Bit());
  }
  void cleanup() {
    qunsetenv("XDG_CONFIG_HOME");
    root_.reset();
  }

  // The two files hold different guards, 12 34 in the current one and 56 78 in the old one, so the
  // guard shows which file was really read. A5 5A is what the pages get when no file supplies a
  // value.
  void whichFileIsRead_data() {
    QTest::addColumn<Entry>("current");  // ~/.config/tarnwick/tarnwick.ini
    QTest::addColumn<Entry>("old");      // ~/.config/Tarnwick/tarnwick.ini
    QTest::addColumn<QString>("read");   // "tarnwick" or "Tarnwick"
    QTest::addColumn<bool>("usable");
    QTest::addColumn<QString>("guard");  // the upgrade guard the pages get
    QTest::newRow("none") << Entry::None << Entry::None << "tarnwick" << true << "A5 5A";
    QTest::newRow("current") << Entry::File << Entry::None << "tarnwick" << true << "12 34";
    QTest::newRow("old only") << Entry::None << Entry::File << "Tarnwick" << true << "56 78";
    QTest::newRow("both: current wins")
        << Entry::File << Entry::File << "tarnwick" << true << "12 34";
    QTest::newRow("pipe") << Entry::Pipe << Entry::None << "tarnwick" << false << "A5 5A";
    // An unusable entry at the current path still wins over a good old file: the result is a
    // warning and the default guard, not a silent return to the old settings.
    QTest::newRow("pipe over old") << Entry::Pipe << Entry::File << "tarnwick" << false << "A5 5A";
    QTest::newRow("old is a pipe") << Entry::None << Entry::Pipe << "Tarnwick" << false << "A5 5A";
    QTest::newRow("folder") << Entry::Folder << Entry::None << "tarnwick" << false << "A5 5A";
    QTest::newRow("device") << Entry::Device << Entry::None << "tarnwick" << false << "A5 5A";
    // A dangling link counts as present when the path is chosen, so the old file is passed over.
    // It has nothing to read, yet it is usable and gives the defaults without a warning.
    QTest::newRow("dangling link")
        << Entry::Dangling << Entry::File << "tarnwick" << true << "A5 5A";
  }
  void whichFileIsRead() {
    QFETCH(Entry, current);
    QFETCH(Entry, old);
    QFETCH(QString, read);
    QFETCH(bool, usable);
    QFETCH(QString, guard);
    const QString currentPath = root_->path() + "/tarnwick/tarnwick.ini";
    // Differs from currentPath only in the capital T, so these cases need a file system that tells
    // upper from lower case.
    const QString oldPath = root_->path() + "/Tarnwick/tarnwick.ini";
    QVERIFY(Make(currentPath, current, "[guards]\nupgrade=1234\n"));
    QVERIFY(Make(oldPath, old, "[guards]\nupgrade=5678\n"));

    const ProgramSettingsFile file = FindProgramSettings();
    QCOMPARE(file.path, root_->path() + "/" + read + "/tarnwick.ini");
    QCOMPARE(file.usable, usable);
    // The warning must be empty exactly when the file is usable; otherwise it has to name the
    // path.
    QCOMPARE(ProgramSettingsWarning().isEmpty(), usable);
    if (!usable) QVERIFY(ProgramSettingsWarning().contains(file.path));
    // Returns at once, whatever is there; a pipe would block a reader for ever.
    const GuardValues g = LoadGuardValues();
    // Turns the first two guard bytes into text for the comparison: upgrade=1234 is read as hex
    // digits, giving 0x12 0x34 and so "12 34".
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(g.upgrade.data()), 2).toHex(' ').toUpper(),
             guard.toLatin1());
  }

  // Expected values are in milliseconds. A refused value costs one warning and leaves the default
  // in place: 3000 for the link, 10000 for the upgrade, true for the check.
  void timingsAndChecks_data() {
    QTest::addColumn<QString>("ini");
    QTest::addColumn<int>("link");
    QTest::addColumn<int>("upgrade");
    QTest::addColumn<bool>("check");
    QTest::addColumn<int>("warnings");
    QTest::newRow("empty: defaults") << "" << 3000 << 10000 << true << 0;
    QTest::newRow("all set") << "[Link]\nreply_timeout_ms=5000\n[Upgrade]\nreply_timeout_ms="
                                "20000\ncheck_final_result=false\n"
                             << 5000 << 20000 << false << 0;
    QTest::newRow("lowest and highest") << "[Link]\nreply_timeout_ms=500\n[Upgrade]\n"
                                           "reply_timeout_ms=600000\n"
                                        << 500 << 600000 << true << 0;
    // One step past the accepted 500 and 600000. The defaults come back, not the nearest limit,
    // and each key warns for itself.
    QTest::newRow("just outside") << "[Link]\nreply_timeout_ms=499\n[Upgrade]\n"
                                     "reply_timeout_ms=600001\n"
                                  << 3000 << 10000 << true << 2;
    QTest::newRow("zero and negative") << "[Link]\nreply_timeout_ms=0\n[Upgrade]\n"
                                          "reply_timeout_ms=-5\n"
                                       << 3000 << 10000 << true << 2;
    // "3s" is refused whole, not read as 3. A key with an empty value warns too, unlike an absent
    // key in the first row.
    QTest::newRow("not numbers") << "[Link]\nreply_timeout_ms=3s\n[Upgrade]\n"
                                    "reply_timeout_ms=\n"
                                 << 3000 << 10000 << true << 2;
    QTest::newRow("switch words") << "[Upgrade]\ncheck_final_result=off\n"
                                  << 3000 << 10000 << false << 0;
    QTest::newRow("switch 1") << "[Upgrade]\ncheck_final_result=1\n" << 3000 << 10000 << true << 0;
    QTest::newRow("switch garbage") << "[Upgrade]\ncheck_final_result=maybe\n"
                                    << 3000 << 10000 << true << 1;
    QTest::newRow("blanks around") << "[Link]\nreply_timeout_ms= 4000 \n"
                                   << 4000 << 10000 << true << 0;
  }
  void timingsAndChecks() {
    QFETCH(QString, ini);
    QFETCH(int, link);
    QFETCH(int, upgrade);
    QFETCH(bool, check);
    QFETCH(int, warnings);
    const QString path = root_->path() + "/tarnwick/tarnwick.ini";
    QVERIFY(Make(path, Entry::File, ini.toUtf8()));
    QStringList said;
    // The list passed in collects the warnings, while the return value holds usable settings in
    // every row.
    const AppSettings s = LoadAppSettings(&said);
    QCOMPARE(s.linkReplyTimeout.count(), link);
    QCOMPARE(s.upgradeReplyTimeout.count(), upgrade);
    QCOMPARE(s.checkFinalResult, check);
    QCOMPARE(said.size(), warnings);
    // Each line names the key, so the user knows what to fix.
    for (const QString& line : said) QVERIFY2(line.contains("/"), qPrintable(line));
    // The same from a file named by the caller.
    const SettingsRead named = ReadSettingsFile(SettingsFileAt(path.toStdString()));
    QCOMPARE(named.settings.linkReplyTimeout.count(), link);
  }

 private:
  // Owns the folder for one row; resetting it deletes the folder with all that Make put there.
  std::unique_ptr<QTemporaryDir> root_;
};

TARNWICK_QTEST(ProgramSettingsTest)
#include "program_settings_qtest.moc"

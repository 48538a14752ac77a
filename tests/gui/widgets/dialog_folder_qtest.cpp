// A file dialog's start folder: the working directory at first, then wherever a file of the same
// purpose was last chosen, in a later run too; each purpose its own; a folder that is gone gives
// the working directory again.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "qt_test_registry.h"
#include "settings/settings_reader.h"
#include "widgets/dialog_folder.h"

using namespace tarnwick;

class DialogFolderTest : public QObject {
  Q_OBJECT
  QTemporaryDir root_;

  std::string Path() const {
    return QFile::encodeName(root_.filePath("tarnwick.ini")).toStdString();
  }
  SettingsFile File() const { return SettingsFileAt(Path()); }
  QString MakeFolder(const QString& name) const {
    const QString path = root_.filePath(name);
    QDir().mkpath(path);
    return path;
  }
  QString FileText() const {
    QFile file(root_.filePath("tarnwick.ini"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

 private slots:
  void init() { QFile::remove(root_.filePath("tarnwick.ini")); }

  void startsInTheWorkingDirectoryWithNothingRemembered() {
    QCOMPARE(DialogFolder(Setting::FirmwareFolder, Path()).Start(), QDir::currentPath());
  }

  void eachPurposeStartsWhereItsLastFileWasChosenInALaterRun() {
    const QString images = MakeFolder("固件 images");
    const QString workbooks = MakeFolder("workbooks");
    DialogFolder(Setting::FirmwareFolder, Path()).Remember(images + "/terminal_v2.bin");
    DialogFolder(Setting::WorkbookFolder, Path()).Remember(workbooks + "/产线结果.xlsx");

    // New objects read the file again, as the next run does.
    QCOMPARE(DialogFolder(Setting::FirmwareFolder, Path()).Start(), images);
    QCOMPARE(DialogFolder(Setting::WorkbookFolder, Path()).Start(), workbooks);
    QCOMPARE(DialogFolder(Setting::ProfileFolder, Path()).Start(), QDir::currentPath());

    // The settings file names them under their own keys, for the program and the user alike.
    const ProgramSettings settings = ReadSettingsFile(File()).settings;
    QCOMPARE(QString::fromStdString(settings.dialogFolders.at(Setting::FirmwareFolder)), images);
    QVERIFY2(FileText().contains("[Folders]\nfirmware="), qPrintable(FileText()));
  }

  void theLatestChoiceWins() {
    const QString first = MakeFolder("first");
    const QString second = MakeFolder("second");
    const DialogFolder folder(Setting::ProfileFolder, Path());
    folder.Remember(first + "/a.json");
    folder.Remember(second + "/b.json");
    QCOMPARE(folder.Start(), second);
    QCOMPARE(FileText().count("profile="), 1);
  }

  void aFolderThatIsGoneGivesTheWorkingDirectory() {
    const QString gone = MakeFolder("gone");
    const DialogFolder folder(Setting::UnitListFolder, Path());
    folder.Remember(gone + "/units.csv");
    QCOMPARE(folder.Start(), gone);
    QVERIFY(QDir(gone).removeRecursively());
    QCOMPARE(folder.Start(), QDir::currentPath());
  }

  void otherSettingsInTheFileStay() {
    QFile file(root_.filePath("tarnwick.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("; my settings\n[Link]\nreply_timeout_ms=4000\n");
    file.close();
    DialogFolder(Setting::LogFolder, Path()).Remember(MakeFolder("logs") + "/log.txt");
    QVERIFY2(FileText().startsWith("; my settings\n[Link]\nreply_timeout_ms=4000\n"),
             qPrintable(FileText()));
    QCOMPARE(ReadSettingsFile(File()).settings.linkReplyTimeout.count(), 4000);
  }
};

TARNWICK_QTEST(DialogFolderTest)

#include "dialog_folder_qtest.moc"

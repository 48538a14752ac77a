#pragma once
// The terminal simulator as a child process on a pseudo-terminal of its own, reachable as COMn
// through a private ports folder, with its stderr notes collected.
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace tarnwick::testing {

class SimTerminal {
 public:
  static QString Program() { return QString(TARNWICK_BINARY_DIR) + "/tarnwick-sim"; }
  static bool Built() { return QFileInfo(Program()).isExecutable(); }

  SimTerminal(int com, const QStringList& arguments) : com_(com) {
    qputenv("TARNWICK_PORTS_DIR", ports_.path().toLocal8Bit());
    process_.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    QObject::connect(&process_, &QProcess::readyReadStandardError,
                     [this] { notes_ += QString::fromUtf8(process_.readAllStandardError()); });
    process_.start(Program(), QStringList{"--com", QString::number(com)} + arguments);
  }
  ~SimTerminal() {
    process_.terminate();
    if (!process_.waitForFinished(5000)) process_.kill();
    qunsetenv("TARNWICK_PORTS_DIR");
  }
  SimTerminal(const SimTerminal&) = delete;
  SimTerminal& operator=(const SimTerminal&) = delete;

  // True once the simulator has put its comN link in place (waits up to 10 s).
  bool Ready() {
    if (!process_.waitForStarted(5000)) return false;
    const QString link = QString("%1/com%2").arg(ports_.path()).arg(com_);
    return QTest::qWaitFor([&link] { return QFileInfo(link).isSymLink(); }, 10000);
  }
  int Com() const { return com_; }
  // What the simulator has written on stderr so far (notes such as alarm acknowledgements).
  const QString& Notes() const { return notes_; }

 private:
  int com_;
  QTemporaryDir ports_;
  QProcess process_;
  QString notes_;
};

}  // namespace tarnwick::testing

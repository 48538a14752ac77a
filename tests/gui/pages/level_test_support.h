#pragma once
// Helpers of the liquid-level and vibration page tests: the program's settings file moved into
// a temporary folder, whole frames read from the pty master, buttons and labels by control id.
#include <QAbstractButton>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <map>

#include "app/app_test_support.h"
#include "main_window.h"
#include "pages/page_settings.h"
#include "pages/sensor_page.h"
#include "status_panes.h"
#include "widgets/ip_address_edit.h"

namespace tarnwick::testing {

// Points the program's settings file at an empty temporary folder for the test's lifetime.
class TempSettings {
 public:
  TempSettings() { qputenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit()); }
  ~TempSettings() { qunsetenv("XDG_CONFIG_HOME"); }
  TempSettings(const TempSettings&) = delete;
  TempSettings& operator=(const TempSettings&) = delete;
  void Set(const char* key, const QString& value) {
    QSettings settings(FindProgramSettings().path, QSettings::IniFormat);
    settings.setValue(QString::fromLatin1(key), value);
    settings.sync();
  }

 private:
  QTemporaryDir dir_;
};

// One whole device frame from the master: header, then as many bytes as its length byte says.
inline Bytes ReadFrame(PtyCom& pty) {
  Bytes frame = pty.ReadMaster(8);
  if (frame.size() < 8) return frame;
  const std::size_t whole = 8 + frame[7] + 2;
  if (frame.size() < whole) {
    const Bytes rest = pty.ReadMaster(whole - frame.size());
    frame.insert(frame.end(), rest.begin(), rest.end());
  }
  return frame;
}

inline Bytes PayloadOf(const Bytes& frame) {
  if (frame.size() < 10 || frame.size() < 8u + frame[7] + 2u) return {};
  return Bytes(frame.begin() + 8, frame.begin() + 8 + frame[7]);
}

inline void Click(const SensorPage& page, int id) {
  auto* button = qobject_cast<QAbstractButton*>(page.Control(id));
  QVERIFY2(button, qPrintable(QString("no button %1").arg(id)));
  button->click();
}

// The text of the label whose buddy each control is, by control id.
inline std::map<int, QString> BuddyLabels(const QWidget& page) {
  std::map<int, QString> out;
  for (const QLabel* label : page.findChildren<QLabel*>()) {
    if (const QWidget* buddy = label->buddy()) {
      bool ok = false;
      const int id = buddy->objectName().toInt(&ok);
      if (ok) out[id] = label->text();
    }
  }
  return out;
}

// tarnwick-sim playing one terminal on a pty reachable as COMn through a temporary ports
// folder; stopped, and the session's port closed, when this goes.
class SimTerminal {
 public:
  static QString Program() { return QString(TARNWICK_BINARY_DIR) + "/tarnwick-sim"; }
  static bool Built() { return QFileInfo(Program()).isExecutable(); }

  SimTerminal(Session& session, int com, const QStringList& arguments)
      : session_(session), com_(com) {
    qputenv("TARNWICK_PORTS_DIR", ports_.path().toLocal8Bit());
    process_.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(Program(), QStringList{"--com", QString::number(com)} + arguments);
  }
  ~SimTerminal() {
    session_.Close();
    process_.terminate();
    process_.waitForFinished(5000);
    qunsetenv("TARNWICK_PORTS_DIR");
  }
  SimTerminal(const SimTerminal&) = delete;
  SimTerminal& operator=(const SimTerminal&) = delete;

  // Waits for the simulator's COM link, then opens the port on it.
  bool OpenPort() {
    if (!process_.waitForStarted(5000)) return false;
    const QString link = QString("%1/com%2").arg(ports_.path()).arg(com_);
    QDeadlineTimer deadline(10000);
    while (!QFileInfo(link).isSymLink() && !deadline.hasExpired()) {
      process_.waitForReadyRead(50);  // the simulator prints its pty path when it is ready
    }
    return QFileInfo(link).isSymLink() &&
           session_.Open(com_, 9600, Parity::None) == SerialStatus::Ok;
  }

 private:
  Session& session_;
  int com_;
  QTemporaryDir ports_;
  QProcess process_;
};

// Labels, buttons and group titles that are narrower than their text, or that stick out past
// the right edge of `page`. Empty when every text shows whole.
inline QStringList ClippedTexts(const QWidget& page) {
  QStringList out;
  for (QWidget* w : page.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&page)) continue;
    QString text;
    if (auto* label = qobject_cast<QLabel*>(w)) text = label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) text = button->text();
    if (text.isEmpty()) continue;
    const int right = w->mapTo(&page, QPoint(w->width(), 0)).x();
    if (w->width() < w->minimumSizeHint().width() || right > page.width()) out << text;
  }
  return out;
}

// Saves a picture of `window` as name when TARNWICK_SCREENSHOT_DIR names a folder.
inline void SaveScreenshot(QWidget& window, const QString& name) {
  const QString folder = qEnvironmentVariable("TARNWICK_SCREENSHOT_DIR");
  if (!folder.isEmpty()) QVERIFY(window.grab().save(folder + "/" + name));
}

// A control's value as "id=text": an edit's text, a combo's entry text, an IP address a.b.c.d.
struct Setting {
  int control;
  const char* text;
};

inline void Apply(SensorPage& page, std::initializer_list<Setting> settings) {
  for (const Setting& s : settings) {
    const QString text = QString::fromUtf8(s.text);
    if (auto* combo = qobject_cast<QComboBox*>(page.Control(s.control))) {
      combo->setCurrentIndex(combo->findText(text));
    } else if (auto* ip = qobject_cast<IpAddressEdit*>(page.Control(s.control))) {
      const QStringList f = text.split('.');
      std::array<std::uint8_t, 4> fields{};
      for (std::size_t i = 0; i < fields.size(); ++i) {
        fields[i] = static_cast<std::uint8_t>(f.value(static_cast<qsizetype>(i)).toInt());
      }
      ip->SetFields(fields);
    } else if (auto* button = qobject_cast<QAbstractButton*>(page.Control(s.control))) {
      button->click();
    } else {
      page.SetControlText(s.control, text);
    }
  }
}

inline QString Shown(const SensorPage& page, int control) {
  if (auto* combo = qobject_cast<QComboBox*>(page.Control(control))) return combo->currentText();
  if (auto* ip = qobject_cast<IpAddressEdit*>(page.Control(control))) return ip->Text();
  return page.ControlText(control);
}

// The program's main window on `session`, its view's own timer running, with one sensor page
// at hand. The session must outlive it.
struct PageWindow {
  static constexpr int kReplyWaitMs = 10000;
  MainWindow frame;
  MainView& view;
  SensorPage& page;

  PageWindow(Session& session, Page p)
      : frame(session), view(*frame.View()), page(*view.SensorPageAt(p)) {
    frame.SetExitQuestion([](QWidget*) { return true; });
    frame.show();
  }
  QString Status() const { return frame.Panes()->Status(); }
  // Presses a button and waits for the terminal's answer to reach the status pane.
  bool Command(int button) {
    Click(page, button);
    if (Status() != "....") return false;
    return QTest::qWaitFor([this] { return Status() == "Successful!"; }, kReplyWaitMs);
  }
};

}  // namespace tarnwick::testing

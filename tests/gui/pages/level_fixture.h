#pragma once
// The liquid-level page inside a view whose timer is stopped (the tests tick it), with a pty as
// COM7, the program's settings in a temporary folder, and its refusals recorded.
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>

#include "level_test_support.h"
#include "pages/level_page.h"
#include "protocol/control_ids.h"
#include "widgets/ip_address_edit.h"

namespace tarnwick::testing {

inline QString U(const char* text) {
  return QString::fromUtf8(text);
}

struct Fixture {
  TempSettings settings;
  ClockedSession session;
  MainView view{session};
  LevelPage& page;
  PtyCom pty{session};
  QSignalSpy status;
  std::vector<QString> warnings;

  Fixture()
      : page(*static_cast<LevelPage*>(view.SensorPageAt(Page::Level))),
        status(&view, &MainView::statusText) {
    view.Pacer().Stop();
    page.Messages().SetHook(
        [this](const QString&, const QString& text) { warnings.push_back(text); });
  }
  bool Open() { return pty.Ok() && pty.OpenPort(); }
  QLineEdit* Edit(int control) const { return qobject_cast<QLineEdit*>(page.Control(control)); }
  QComboBox* Combo(int control) const { return qobject_cast<QComboBox*>(page.Control(control)); }
  IpAddressEdit* Ip() const {
    return qobject_cast<IpAddressEdit*>(page.Control(level_ids::kNbServerIp));
  }
  QString LastStatus() const {
    return status.isEmpty() ? QString() : status.last().at(0).toString();
  }
  // A frame from the collector, through the framing as the receive thread hands it over.
  void Arrive(std::uint8_t code, const Bytes& payload) {
    Receive(session, TerminalFrame(0xB3, code, payload));
    Tick(view, 30);
  }
};

inline const Bytes kDefaultCommand = {0x01, 0x03, 0x00, 0x04, 0x00, 0x01, 0xC5, 0xCB};

// A command text of n bytes 00, 01, 02, ...
inline QString CommandOf(int n) {
  QString text;
  for (int i = 0; i < n; ++i) text += QString("%1 ").arg(i, 2, 16, QLatin1Char('0')).toUpper();
  return text;
}
}  // namespace tarnwick::testing

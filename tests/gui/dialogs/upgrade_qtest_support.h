#pragma once
// Helpers for the upgrade dialogs' Qt tests: image files on disk, a file dialog that answers by
// itself, the messages a dialog would have shown, and replies delivered through the view's
// framing as they arrive from a terminal on the pty.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/app_test_support.h"
#include "dialogs/upgrade_form.h"
#include "dialogs/upgrade_hooks.h"
#include "upgrade/upgrade_step.h"

namespace tarnwick::testing {

// Files in a folder of the test's own.
class ImageFiles {
 public:
  QString Write(const QString& name, const Bytes& bytes) {
    const QString path = dir_.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
  }
  QString Missing(const QString& name) const { return dir_.filePath(name); }

 private:
  QTemporaryDir dir_;
};

// Byte i is i % 251, so no two 512-byte blocks of an image are alike.
inline Bytes Pattern(std::size_t size) {
  Bytes image(size);
  for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>(i % 251);
  return image;
}

inline Bytes RandomImage(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  Bytes image(size);
  for (auto& b : image) b = static_cast<std::uint8_t>(random());
  return image;
}

inline Bytes ReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray data = file.readAll();
  return Bytes(data.begin(), data.end());
}

inline Bytes Ascii(const char* text) {
  return Bytes(text, text + std::char_traits<char>::length(text));
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Stands in for the file dialog and the message box of one upgrade dialog.
struct FakeDesktop {
  QString nextChoice;  // what the next "打开" picks; empty: the user cancels
  std::vector<UserMessage> messages;

  void Install(UpgradeHooks& hooks) {
    hooks.chooseImage = [this](QWidget*) { return nextChoice; };
    hooks.showMessage = [this](QWidget*, const UserMessage& m) { messages.push_back(m); };
  }
  QString LastText() const {
    return messages.empty() ? QString() : QString::fromStdString(messages.back().text.Text());
  }
};

// Runs the view's tick, as its timer would, until `done` holds.
inline bool TickUntil(MainView& view, const std::function<bool()>& done, int timeoutMs) {
  return QTest::qWaitFor(
      [&] {
        view.Tick();
        return done();
      },
      timeoutMs);
}

// A reply of `length` bytes from a terminal on the line: once the framing holds all of it, the
// ticks run until it is closed (at once when its content proves it whole, else after 300 ms of
// silence on the session's clock).
inline bool CloseReply(MainView& view, std::size_t length, int timeoutMs = 20000) {
  if (!QTest::qWaitFor([&] { return view.TheSession().Framing().WriteIndex() >= length; },
                       timeoutMs)) {
    return false;
  }
  return TickUntil(
      view, [&] { return !view.TheSession().Framing().Gathering(); }, timeoutMs);
}

// The terminal answers on the pty; once the framing holds the whole reply, the ticks close it.
inline bool Deliver(MainView& view, PtyCom& pty, const Bytes& reply) {
  return pty.WriteMaster(reply) && CloseReply(view, reply.size());
}

// Everything the master has received within `ms` of quiet, at most `max` bytes.
inline Bytes Drain(PtyCom& pty, std::size_t max, int ms = 100) {
  Bytes out;
  while (out.size() < max && !pty.MasterQuiet(ms)) {
    Bytes more = pty.ReadMaster(1);
    if (more.empty()) break;
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

// Text of the last line in the view's log.
inline QString LastLogText(const MainView& view) {
  const std::vector<LogEntry> entries = LogEntries(*view.LogView());
  return entries.empty() ? QString() : entries.back().text;
}

struct ShownProgress {
  int maximum;
  int value;
  bool operator==(const ShownProgress&) const = default;
};

inline ShownProgress ProgressOf(const UpgradeForm& form) {
  return {form.Progress()->maximum(), form.Progress()->value()};
}

template <class Dialog>
QString LabelText(const Dialog& dialog, int id) {
  auto* label = dialog.template findChild<QLabel*>(QString::number(id));
  return label ? label->text() : QString("<no label %1>").arg(id);
}

}  // namespace tarnwick::testing

namespace QTest {
template <>
inline char* toString(const tarnwick::testing::ShownProgress& p) {
  return qstrdup(QString("0..%1 at %2").arg(p.maximum).arg(p.value).toUtf8().constData());
}
}  // namespace QTest

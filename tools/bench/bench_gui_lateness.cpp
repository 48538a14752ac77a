// Figures for the event loop under a stream of reports, offscreen: the whole window on a
// pseudo-terminal with the temperature/humidity page shown, and a writer thread putting one
// report frame on the line every 10 ms (every tenth an alarm, which the tool acknowledges).
// A 10 ms timer beside the view's tick measures how late the event loop serves it: each
// firing's delay past 10 ms after the one before. Prints min/median/p99/max of that lateness,
// the rows that appeared (and whether in order), and the acknowledgements read back, per run
// and as min/median/max over the runs. Before the reports, the same timer runs as long on the
// quiet line: what the machine's own load costs the event loop, for comparison.
//   bench_gui_lateness [seconds of reports, default 10] [runs, default 3]
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <QtCore/qtestsupport_core.h>
#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "link/frame.h"
#include "main_view.h"
#include "main_window.h"
#include "pages/humidity_page.h"
#include "session.h"
#include "widgets/record_list.h"
#include "widgets/record_list_model.h"

namespace {

using namespace tarnwick;
using SteadyClock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

constexpr auto kSpacing = std::chrono::milliseconds(10);
constexpr int kAlarmEvery = 10;
constexpr int kCom = 251;

std::uint32_t AddressOf(int i) {
  return static_cast<std::uint32_t>(i + 1);
}

bool IsAlarm(int i) {
  return i % kAlarmEvery == kAlarmEvery - 1;
}

// A report of terminal i+1: temperature/humidity type, a normal report or (every tenth) a
// temperature or humidity alarm.
Bytes Report(int i) {
  const std::uint32_t a = AddressOf(i);
  const std::uint8_t code = !IsAlarm(i) ? 0x01 : (i / kAlarmEvery) % 2 == 0 ? 0x82 : 0x83;
  const auto temperature = static_cast<std::uint16_t>(200 + i % 150);
  const auto humidity = static_cast<std::uint16_t>(400 + i % 500);
  Bytes f = {0x5E,
             static_cast<std::uint8_t>(a >> 24),
             static_cast<std::uint8_t>(a >> 16),
             static_cast<std::uint8_t>(a >> 8),
             static_cast<std::uint8_t>(a),
             0xB0,
             code,
             6,
             0x00,
             0x24,
             static_cast<std::uint8_t>(temperature >> 8),
             static_cast<std::uint8_t>(temperature),
             static_cast<std::uint8_t>(humidity >> 8),
             static_cast<std::uint8_t>(humidity)};
  f.push_back(Sum8(f));
  f.push_back(0x16);
  return f;
}

// A pty pair whose slave is COMn through a temporary ports folder.
class PtyCom {
 public:
  explicit PtyCom(int n) {
    char name[256] = {};
    ok_ = folder_.isValid() && ::openpty(&master_, &slave_, name, nullptr, nullptr) == 0;
    qputenv("TARNWICK_PORTS_DIR", folder_.path().toLocal8Bit());
    const std::string link = folder_.path().toStdString() + "/com" + std::to_string(n);
    ok_ = ok_ && ::symlink(name, link.c_str()) == 0;
  }
  ~PtyCom() {
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
  }
  PtyCom(const PtyCom&) = delete;
  PtyCom& operator=(const PtyCom&) = delete;
  bool Ok() const { return ok_; }
  int Master() const { return master_; }

 private:
  QTemporaryDir folder_;
  int master_ = -1;
  int slave_ = -1;
  bool ok_ = false;
};

double Percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  const auto i = static_cast<std::size_t>(p * double(sorted.size() - 1) + 0.5);
  return sorted[std::min(i, sorted.size() - 1)];
}

struct Lateness {
  double minMs = 0, medianMs = 0, p99Ms = 0, maxMs = 0;
  std::size_t samples = 0;
};

// Each firing's delay past one period after the firing before. (The timer here schedules its
// next firing from the moment it fired, so a fixed grid of due times would drift away from it
// and read a steady 0 to 10 ms sawtooth even on an idle loop.) A lost firing shows in the count
// against the period's share of the time.
class LatenessProbe {
 public:
  LatenessProbe() {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const SteadyClock::time_point now = SteadyClock::now();
      const double late = std::chrono::duration<double, std::milli>(now - last_ - kSpacing).count();
      samples_.push_back(std::max(0.0, late));
      last_ = now;
    });
  }
  void Start() {
    samples_.clear();
    last_ = SteadyClock::now();
    timer_.start(int(kSpacing.count()));
  }
  Lateness Stop() {
    timer_.stop();
    std::sort(samples_.begin(), samples_.end());
    return {Percentile(samples_, 0.0), Percentile(samples_, 0.5), Percentile(samples_, 0.99),
            Percentile(samples_, 1.0), samples_.size()};
  }

 private:
  QTimer timer_;
  SteadyClock::time_point last_{};
  std::vector<double> samples_;
};

struct RunFigures {
  Lateness quiet;
  Lateness streaming;
  int frames = 0;
  int rows = 0;
  bool inOrder = false;
  int alarms = 0;
  int acks = 0;
  double lastRowAfterMs = 0;  // from the last write to all rows on the page
};

// Acknowledgements (5E, the alarm's address, 16) among what the tool wrote.
int CountAcks(const Bytes& written, int frames) {
  std::set<std::uint32_t> acked;
  for (std::size_t k = 0; k + 6 <= written.size(); ++k) {
    if (written[k] != 0x5E || written[k + 5] != 0x16) continue;
    const std::uint32_t a = (std::uint32_t(written[k + 1]) << 24) |
                            (std::uint32_t(written[k + 2]) << 16) |
                            (std::uint32_t(written[k + 3]) << 8) | written[k + 4];
    if (a >= 1 && a <= std::uint32_t(frames) && IsAlarm(int(a) - 1)) acked.insert(a);
  }
  return static_cast<int>(acked.size());
}

// Rows are newest first: row r holds frame frames-1-r, its address in 8 decimal digits.
bool RowsInOrder(const RecordListModel& model, int frames) {
  if (model.rowCount() != frames) return false;
  for (int r = 0; r < frames; ++r) {
    const QString address = model.data(model.index(r, 0), Qt::DisplayRole).toString();
    if (address.toUInt() != AddressOf(frames - 1 - r)) return false;
  }
  return true;
}

bool RunOnce(int seconds, RunFigures& f) {
  PtyCom pty(kCom);
  if (!pty.Ok()) return false;
  Session session;
  MainWindow frame(session);
  frame.resize(1024, 768);
  frame.show();
  if (!QTest::qWaitFor([&] { return frame.windowHandle() && frame.windowHandle()->isExposed(); },
                       5000)) {
    return false;
  }
  if (session.Open(kCom, 115200, Parity::None) != SerialStatus::Ok) return false;
  MainView& view = *frame.View();
  // With no answer to its probe the page opens after its 20 ticks.
  view.OnSensorPage(Page::Humidity);
  if (!QTest::qWaitFor([&] { return view.ShownPage() == int(Page::Humidity); }, 5000)) {
    return false;
  }
  const RecordListModel& model = view.TypedPage<HumidityPage>()->Records()->Model();

  // What the tool writes (the probe, the acknowledgements), read on a thread of its own.
  std::atomic<bool> stop{false};
  Bytes written;
  std::thread reader([&] {
    std::uint8_t buf[512];
    while (!stop.load()) {
      pollfd p{pty.Master(), POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const ssize_t n = ::read(pty.Master(), buf, sizeof buf);
      if (n > 0) written.insert(written.end(), buf, buf + n);
    }
  });

  LatenessProbe probe;
  probe.Start();
  QTest::qWait(seconds * 1000);
  f.quiet = probe.Stop();

  f.frames = seconds * 1000 / int(kSpacing.count());
  for (int i = 0; i < f.frames; ++i) f.alarms += IsAlarm(i) ? 1 : 0;
  std::atomic<bool> writing{true};
  SteadyClock::time_point lastWrite{};
  std::thread writer([&] {
    const SteadyClock::time_point start = SteadyClock::now();
    for (int i = 0; i < f.frames; ++i) {
      std::this_thread::sleep_until(start + i * kSpacing);
      const Bytes bytes = Report(i);
      if (::write(pty.Master(), bytes.data(), bytes.size()) != ssize_t(bytes.size())) break;
    }
    lastWrite = SteadyClock::now();
    writing.store(false);
  });

  probe.Start();
  while (writing.load()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  f.streaming = probe.Stop();
  writer.join();
  (void)QTest::qWaitFor([&] { return model.rowCount() >= f.frames; }, 20000);
  f.lastRowAfterMs =
      std::chrono::duration<double, std::milli>(SteadyClock::now() - lastWrite).count();
  // The last acknowledgements are on their way.
  QTest::qWait(500);
  stop.store(true);
  reader.join();
  session.Close();

  f.rows = model.rowCount();
  f.inOrder = RowsInOrder(model, f.frames);
  f.acks = CountAcks(written, f.frames);
  return true;
}

void Summary(const char* what, std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::printf("  %-24s min %7.2f  median %7.2f  max %7.2f ms\n", what, v.front(), v[v.size() / 2],
              v.back());
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  int appArgc = 1;
  QApplication app(appArgc, argv);
  QStandardPaths::setTestModeEnabled(true);  // leave the user's settings alone

  std::printf(
      "%d s of reports, one every %d ms (every %dth an alarm), the whole window offscreen\n",
      seconds, int(kSpacing.count()), kAlarmEvery);
  std::vector<RunFigures> all;
  int failures = 0;
  for (int r = 0; r < runs; ++r) {
    RunFigures f;
    if (!RunOnce(seconds, f)) {
      std::printf("run %d: the window or the pty did not come up\n", r + 1);
      return 1;
    }
    for (const auto& [name, l] : {std::pair{"quiet line", f.quiet}, {"reports", f.streaming}}) {
      std::printf(
          "run %d, %-10s lateness of a 10 ms timer (%zu firings of %d): min %.2f, median %.2f, "
          "p99 %.2f, max %.2f ms\n",
          r + 1, name, l.samples, seconds * 1000 / int(kSpacing.count()), l.minMs, l.medianMs,
          l.p99Ms, l.maxMs);
    }
    std::printf(
        "run %d: rows %d of %d (%s), all on the page %.0f ms after the last write; "
        "acknowledgements %d of %d\n",
        r + 1, f.rows, f.frames, f.inOrder ? "in order" : "NOT in order", f.lastRowAfterMs, f.acks,
        f.alarms);
    std::fflush(stdout);
    if (f.rows != f.frames || !f.inOrder || f.acks != f.alarms) ++failures;
    all.push_back(f);
  }
  auto collect = [&all](Lateness RunFigures::*side, double Lateness::*field) {
    std::vector<double> v;
    for (const RunFigures& f : all) v.push_back(f.*side.*field);
    return v;
  };
  std::printf("over %d runs:\n", runs);
  for (const auto& [name, side] :
       {std::pair{"quiet line", &RunFigures::quiet}, {"reports", &RunFigures::streaming}}) {
    std::printf(" %s\n", name);
    Summary("median lateness", collect(side, &Lateness::medianMs));
    Summary("p99 lateness", collect(side, &Lateness::p99Ms));
    Summary("max lateness", collect(side, &Lateness::maxMs));
  }
  return failures == 0 ? 0 : 1;
}

#include "line.h"

#include <algorithm>
#include <cctype>

#include "link/com_names.h"
#include "permission_advice.h"

namespace tarnwick::cli {
namespace {

std::optional<int> ComNumber(const std::string& port) {
  if (port.size() < 4) return std::nullopt;
  std::string prefix = port.substr(0, 3);
  std::transform(prefix.begin(), prefix.end(), prefix.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (prefix != "COM") return std::nullopt;
  int n = 0;
  for (std::size_t i = 3; i < port.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(port[i]))) return std::nullopt;
    n = n * 10 + (port[i] - '0');
    if (n > kMaxComNumber) return std::nullopt;
  }
  return n;
}

std::string OpenFailure(SerialStatus status, const std::string& port, const std::string& device,
                        const std::string& detail) {
  const std::string name = port + (device == port ? "" : "(" + device + ")");
  switch (status) {
    case SerialStatus::Missing:
      return "串口" + name + "不存在或已被拔出: " + detail;
    case SerialStatus::Busy:
      return "串口" + name + "已被其他程序占用: " + detail;
    case SerialStatus::PermissionDenied:
      return "没有权限打开串口" + name + ": " + detail + PermissionAdvice(device);
    case SerialStatus::NotATty:
      return name + "不是串口设备";
    case SerialStatus::BadSetting:
      return "串口" + name + "不支持所选的波特率或校验方式: " + detail;
    default:
      return "串口" + name + "打开失败: " + detail;
  }
}

}  // namespace

std::string ResolvePort(const std::string& port) {
  if (const auto n = ComNumber(port)) return ComDevicePath(*n);
  return port;
}

Line::Line(StopSignal* stops, StopRelay* relay)
    : link_([this](bool mayEnd) { doorbell_.OnByte(mayEnd); }),
      start_(std::chrono::steady_clock::now()),
      stops_(stops),
      relay_(relay) {
  if (relay_) relay_->Attach(&doorbell_);
  link_.SetClock([this] { return Now(); });
  // Held before the port's own thread starts, which so never takes them either: they wait
  // for the loop.
  if (stops_) holdingStops_ = stops_->Hold();
}

Line::~Line() {
  if (relay_) relay_->Detach(&doorbell_);
  // A stop that came after the last wait ends the program here, as the user asked.
  if (holdingStops_) stops_->Release();
}

void Line::ReleaseStops() {
  if (!holdingStops_) return;
  if (stops_->Take()) stopped_ = true;
  stops_->Release();
  holdingStops_ = false;
}

Line::Ms Line::Now() const {
  return std::chrono::duration_cast<Ms>(std::chrono::steady_clock::now() - start_);
}

Result<void> Line::Open(const std::string& port, int speed, Parity parity) {
  const std::string device = ResolvePort(port);
  if (device.empty()) return Failure{"串口" + port + "没有对应的设备"};
  const SerialStatus status = link_.OpenPath(device, speed, parity);
  if (status == SerialStatus::Ok) return {};
  return Failure{OpenFailure(status, port, device, link_.Port().LastErrorText())};
}

void Line::Wait(Ms limit) {
  const bool gathering = link_.Gathering();
  if (!gathering) {
    doorbell_.Doze();
    // A byte stored before Doze() did not ring: look once more.
    if (link_.Gathering()) doorbell_.Wake();
  }
  // While a message is gathered the framing needs its 10 ms tick to see the line go quiet.
  Ms wait = link_.Gathering() ? std::min(limit, kTickPeriod) : limit;
  if (idleTick_) wait = std::min(wait, *idleTick_);
  // Without a doorbell nobody may doze: fall back to the tick.
  const Ms timeout = doorbell_.Fd() >= 0 ? wait : kTickPeriod;
  const StopSignal::Woken woken = StopSignal::Sleep(doorbell_.Fd(), stops_, timeout);
  if (woken.bell) doorbell_.Drain();
  // One stop ends the loop cleanly; a second one ends the program.
  if (woken.stop) {
    stopped_ = true;
    ReleaseStops();
  }
  doorbell_.Wake();
}

bool Line::RunUntil(const FrameReceivers& receivers, Ms deadline,
                    const std::function<bool()>& done) {
  for (;;) {
    link_.Tick(receivers);
    if (done && done()) return true;
    if (StopRequested() || Lost()) return false;
    const Ms now = Now();
    if (now >= deadline) return false;
    Wait(deadline - now);
  }
}

bool Line::Send(std::uint8_t type, std::uint8_t code,
                std::optional<std::span<const std::uint8_t>> payload) {
  // Writes only queue; a program without a window can afford to wait until the command has
  // left (or the line was lost or stuck, which Lost() then tells).
  return link_.Send(type, code, payload) == SendResult::Ok &&
         link_.Port().WaitUntilWritten() == SerialStatus::Ok;
}

std::optional<Reply> Line::Exchange(
    std::uint8_t type, std::uint8_t code, std::optional<std::span<const std::uint8_t>> payload,
    Ms limit, const std::function<void(std::span<const std::uint8_t>, FrameHeader)>& others) {
  if (!Send(type, code, payload)) return std::nullopt;
  std::optional<Reply> reply;
  FrameReceivers receivers;
  receivers.onFrame = [&](std::span<const std::uint8_t> frame, FrameHeader header) {
    heard_.set(header.type);
    if (!reply && header.type == type && header.code == code) {
      reply = Reply{{frame.begin(), frame.end()}, header};
    } else if (others) {
      others(frame, header);
    }
  };
  RunUntil(receivers, Now() + limit, [&] { return reply.has_value(); });
  return reply;
}

}  // namespace tarnwick::cli

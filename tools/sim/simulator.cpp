/*
 * Carries bytes from the tool through the message cutter to a handler, and answers, reports and
 * noise through one outbox back to the caller. OnBytes only collects; Tick does the work: it steps
 * the production line, closes and answers a message, and moves due output to ready_, which
 * TakeWrites empties. now_ counts the ticks and dates what is scheduled or logged. No locks are
 * taken here, so one thread has to make the calls. When a unit leaves, its waiting output is
 * dropped, but the counts of reports and received acknowledgements run on into the next unit.
 */
#include "sim/simulator.h"

#include <utility>

#include "link/frame.h"
#include "monitor/frame_names.h"
#include "protocol/frame_types.h"
#include "sim/config_layouts.h"
#include "sim/image_file.h"
#include "sim/terminal_frame.h"
#include "sim/trace.h"

namespace tarnwick::sim {
namespace {

constexpr std::size_t kAckSize = 6;

// What a reply answers, for telling a station's repeated poll from its work: frame type and code
// of a device frame; none for anything else (upgrade replies, the tail of a split reply).
std::optional<std::uint16_t> ReplyKey(const Bytes& reply) {
  if (reply.size() < kFrameOverhead + 1 || reply[0] != kFrameStart ||
      SerialUpgradeReceiver::IsUpgradePacket(reply)) {
    return std::nullopt;
  }
  // Type in the high byte, code in the low one: type 0x12 with code 0x03 gives 0x1203.
  return static_cast<std::uint16_t>(reply[5] << 8 | reply[6]);
}

}  // namespace

// The other members are built from config_, not from the moved-from parameter, so config_ has to
// stay declared ahead of them.
Simulator::Simulator(SimConfig config, LogSink log)
    : config_(std::move(config)),
      log_(std::move(log)),
      line_(config_.line),
      terminal_(MakeTerminal(config_.kind, UnitSettings(config_.terminal, 1, config_.line))),
      cutter_(config_.answerAfterTicks),
      outbox_(config_.speed, config_.answerAfterTicks < kQuietTicks ? config_.answerAfterTicks
                                                                    : Outbox::kGapTicks),
      faults_(config_.faults, config_.terminal.seed),
      serialUpgrade_(config_.serialFinalResult),
      nbUpgrade_(config_.nbReplyKind) {
  if (line_.IsLine()) Trace(PluggedInLine());
}

Simulator::~Simulator() = default;

void Simulator::OnBytes(std::span<const std::uint8_t> bytes) {
  if (!line_.Plugged()) return;
  cutter_.OnBytes(bytes);
}

void Simulator::Tick() {
  ++now_;
  // The line goes first, so a unit that leaves on this tick sends nothing more, and one that
  // arrives already takes part in the rest of the tick.
  switch (line_.Tick(now_)) {
    case ProductionLine::Event::Unplugged:
      Unplug();
      break;
    case ProductionLine::Event::PluggedIn:
      PlugInNext();
      break;
    case ProductionLine::Event::None:
      break;
  }
  if (!line_.Plugged()) return;
  if (auto message = cutter_.Tick()) HandleMessage(*message);
  MakeReportIfDue();
  if (auto noise = faults_.Noise(now_, firstCommand_)) {
    if (outbox_.Schedule(now_, std::move(*noise), OutKind::Noise)) NoteDropped();
  }
  for (Outgoing& out : outbox_.Due(now_)) {
    if (out.kind == OutKind::Noise) {
      Trace("TX " + HexBytes(out.bytes, 32) + "  | noise");
    } else {
      Trace(TraceLine(tracer_, out.bytes, Direction::FromTerminal));
    }
    // An alarm counts as outstanding once it is released, so one dropped from the queue never
    // waits for an acknowledgement.
    if (out.kind == OutKind::Alarm) ++alarmsOutstanding_;
    // The unit's time on the line runs from the tick its reply leaves, not from when it was
    // queued. The key has to be read before the bytes are moved away below.
    if (out.kind == OutKind::Reply) line_.OnReply(now_, ReplyKey(out.bytes));
    ready_.push_back(std::move(out.bytes));
  }
}

std::vector<Bytes> Simulator::TakeWrites() {
  return std::exchange(ready_, {});
}

void Simulator::HandleMessage(std::span<const std::uint8_t> m) {
  if (m.empty()) return;
  Trace(TraceLine(tracer_, m, Direction::ToTerminal));
  // Upgrade packets are told apart before any frame parsing, and each takes the whole message. A
  // kind without that upgrade route stays silent.
  if (SerialUpgradeReceiver::IsUpgradePacket(m)) {
    if (InfoOf(config_.kind).upgrade != UpgradeRoute::Serial) {
      Trace("   serial upgrade packet: only the smoke terminal takes these");
      return;
    }
    HandleUpgradeOutcome(serialUpgrade_.OnPacket(m), "serial upgrade");
    return;
  }
  if (NbUpgradeReceiver::IsUpgradePacket(m)) {
    if (InfoOf(config_.kind).upgrade != UpgradeRoute::Nb) {
      Trace("   NB upgrade packet: only the liquid-level collector takes these");
      return;
    }
    HandleUpgradeOutcome(nbUpgrade_.OnPacket(m), "NB upgrade");
    return;
  }
  HandleFrames(m);
}

// A message normally holds one command, but two quick commands can share one quiet gap; each
// is answered, and the outbox keeps the answers apart.
void Simulator::HandleFrames(std::span<const std::uint8_t> m) {
  std::size_t at = 0;
  while (at < m.size()) {
    const auto rest = m.subspan(at);
    if (rest[0] != kFrameStart) {
      Trace("   " + std::to_string(rest.size()) + " bytes that are not a frame: ignored");
      return;
    }
    // An acknowledgement has its end byte where a command has its type. It is shorter than any
    // command, so this test must come before the length check, which would call it truncated.
    if (rest.size() >= kAckSize && rest[5] == kFrameEnd) {
      HandleAlarmAck(rest.first(kAckSize));
      at += kAckSize;
      continue;
    }
    // Also ensures that the length byte at index 7 can be read.
    if (rest.size() < kFrameOverhead + 1) {
      Trace("   truncated frame: ignored");
      return;
    }
    const std::size_t size = std::size_t{rest[7]} + kFrameOverhead;
    // The size comes from the sender, so it is compared with what is left before first(size) cuts
    // the span. After a bad frame the rest of the message is given up, as the next start cannot be
    // trusted.
    if (size > rest.size() || !CheckFrame(rest.first(size))) {
      Trace("   frame with a bad length, sum or end byte: ignored");
      return;
    }
    // Set once, even by a frame for another terminal type, and kept across unit changes; the noise
    // fault takes it as input.
    if (!firstCommand_) firstCommand_ = now_;
    HandleCommand(rest.first(size));
    at += size;
  }
}

void Simulator::HandleCommand(std::span<const std::uint8_t> frame) {
  const std::uint8_t type = frame[5];
  const std::uint8_t code = frame[6];
  if (type != terminal_->FrameType()) {
    Trace("   frame for a " + FrameTypeName(type) + " terminal: not answered");
    return;
  }
  auto payload = frame.subspan(8, frame[7]);
  // Declared outside the block because payload may point into it until OnCommand has returned.
  Bytes faulty;
  if (line_.Faulty() && code == frame_code::kWriteConfig && payload.size() >= kRadioBlockBytes) {
    faulty = WithNetworkAddressOneHigher(payload);
    payload = faulty;
    Trace("   faulty unit: network address " + std::to_string(frame[8 + kNetworkAddressAt]) +
          " taken as " + std::to_string(faulty[kNetworkAddressAt]));
  }
  Answer answer = terminal_->OnCommand(code, payload);
  // No payload means silence, and the effect is then ignored. An empty payload is still a reply
  // and is sent.
  if (!answer.payload) {
    Note(FrameCodeName(type, code) + ": " + answer.note);
    return;
  }
  if (!answer.note.empty()) Trace("   " + answer.note);
  switch (answer.effect) {
    case Effect::EnterSerialUpgrade:
      serialUpgrade_.Arm();
      break;
    case Effect::EnterNbUpgrade:
      nbUpgrade_.Reset();
      break;
    case Effect::None:
      break;
  }
  SendReply(BuildTerminalFrame(terminal_->Address(), type, code, *answer.payload));
}

void Simulator::HandleAlarmAck(std::span<const std::uint8_t> ack) {
  const Bytes expected = ExpectedAlarmAck(terminal_->Address());
  const std::string hex = HexBytes(ack);
  // The four-iterator form compares lengths too, so a difference in size is also a mismatch.
  if (!std::equal(ack.begin(), ack.end(), expected.begin(), expected.end())) {
    Note("alarm acknowledgement for another address: " + hex);
    return;
  }
  ++acksReceived_;
  // Stops the unsigned count from wrapping below zero; such an acknowledgement is still in
  // acksReceived_.
  if (alarmsOutstanding_ == 0) {
    Note("alarm acknowledgement received with no alarm outstanding: " + hex);
    return;
  }
  --alarmsOutstanding_;
  Note("alarm acknowledgement received: " + hex);
}

void Simulator::HandleUpgradeOutcome(UpgradeOutcome outcome, const char* protocol) {
  const bool verdict = outcome.step == UpgradeStep::Verified || outcome.step == UpgradeStep::Failed;
  if (outcome.step != UpgradeStep::Progress) {
    Note(std::string(protocol) + ": " + outcome.note);
  } else {
    Trace("   " + outcome.note);
  }
  // The image is kept in memory whether or not a file is wanted. A failed write is noted at any
  // step, a successful one only together with a verdict.
  if (outcome.image) {
    lastImage_ = *outcome.image;
    if (!config_.imageOut.empty()) {
      if (std::string error = WriteImageFile(config_.imageOut, *outcome.image); !error.empty()) {
        Note(std::string(protocol) + ": image not written: " + error);
      } else if (verdict) {
        Note(std::string(protocol) + ": image written to " + config_.imageOut);
      }
    }
  }
  if (!outcome.reply.empty()) SendReply(std::move(outcome.reply));
}

void Simulator::SendReply(Bytes reply) {
  std::string note;
  auto parts = faults_.ShapeReply(std::move(reply), note);
  if (!note.empty()) Note("fault: " + note);
  const bool split = parts.size() > 1;
  // The last argument is true for an undivided reply and for a split part without delay. At tick
  // 500, a split part delayed by 3 is scheduled for 503 with false.
  for (auto& part : parts) {
    outbox_.Schedule(now_ + part.delayTicks, std::move(part.bytes), OutKind::Reply,
                     !split || part.delayTicks == 0);
  }
}

// A pulled plug: what was waiting to go out and a half-heard command are lost with it.
void Simulator::Unplug() {
  const std::size_t lost = outbox_.DropWaiting();
  // A fresh cutter forgets the bytes of an unfinished message, so they cannot join the next unit's
  // first one.
  cutter_ = MessageCutter(config_.answerAfterTicks);
  alarmsOutstanding_ = 0;
  std::string line = "unit " + std::to_string(line_.Unit()) + " unplugged";
  if (lost > 0) line += ", " + std::to_string(lost) + " messages not sent";
  if (line_.Unit() >= config_.line.units) {
    line += "; that was the last unit, the line stays silent";
  }
  Trace(line);
}

void Simulator::PlugInNext() {
  // line_ has already moved on to the new number. The new terminal replaces the old one, so a
  // configuration written to one unit does not reach the next.
  terminal_ =
      MakeTerminal(config_.kind, UnitSettings(config_.terminal, line_.Unit(), config_.line));
  serialUpgrade_ = SerialUpgradeReceiver{config_.serialFinalResult};
  nbUpgrade_.Reset();
  Trace(PluggedInLine());
}

std::string Simulator::PluggedInLine() const {
  std::string line = "unit " + std::to_string(line_.Unit()) + " plugged in, address " +
                     std::to_string(terminal_->Address());
  if (line_.Faulty()) line += ", faulty: stores the network address one higher than written";
  return line;
}

void Simulator::MakeReportIfDue() {
  // The test for zero comes first because it also guards the modulo. With 500, reports fall on
  // ticks 500, 1000 and so on.
  if (config_.reportEveryTicks <= 0 || now_ % config_.reportEveryTicks != 0) return;
  // A terminal busy taking a firmware image does not measure.
  if (serialUpgrade_.Received() > 0 || nbUpgrade_.Active()) return;
  const std::uint32_t n = ++reports_;
  // With alarmEvery 5, reports 5, 10 and 15 ask for an alarm. The terminal decides: report->alarm,
  // not this flag, picks the kind of output below.
  const bool alarm = config_.alarmEvery > 0 && n % config_.alarmEvery == 0;
  auto report = terminal_->MakeReport(n, alarm);
  if (!report) return;
  if (outbox_.Schedule(now_,
                       BuildTerminalFrame(terminal_->Address(), terminal_->FrameType(),
                                          report->code, report->payload),
                       report->alarm ? OutKind::Alarm : OutKind::Report)) {
    NoteDropped();
  }
}

void Simulator::NoteDropped() {
  Note("output queue full: the oldest unasked message dropped (" +
       std::to_string(outbox_.Dropped()) + " so far)");
}

void Simulator::Note(std::string_view line) {
  // An empty sink is allowed; calling it would throw std::bad_function_call.
  if (log_) log_(now_, line);
}

void Simulator::Trace(std::string_view line) {
  if (config_.trace && log_) log_(now_, line);
}

}  // namespace tarnwick::sim

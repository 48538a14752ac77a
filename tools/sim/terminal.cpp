/*
 * Holds what the terminal kinds share: version replies, guard checks, storing a configuration and
 * the signal value, plus the factory that picks the class for a kind. The helpers return an Answer
 * for a kind's OnCommand to pass on.
 */
#include "sim/terminal.h"

#include <algorithm>
#include <utility>

#include "sim/config_layouts.h"
#include "sim/terminal_kinds.h"

namespace tarnwick::sim {

// The seed is read from settings_, which must therefore stay declared before measurements_.
Terminal::Terminal(TerminalKind kind, TerminalSettings settings)
    : settings_(std::move(settings)), measurements_(settings_.seed), kind_(kind) {}

Answer Terminal::VersionReply(const std::string& text, const char* fallback) const {
  const std::string& shown = text.empty() ? std::string(fallback) : text;
  return Answer::Reply(Bytes(shown.begin(), shown.end()), "version \"" + shown + "\"");
}

Answer Terminal::Guarded(const std::optional<Bytes>& guard, std::span<const std::uint8_t> payload,
                         std::size_t size, Answer ok) const {
  // An unset guard accepts any payload. A set one must hold at least `size` bytes, since that many
  // are compared.
  if (!guard) return ok;
  if (payload.size() != size || !std::equal(payload.begin(), payload.end(), guard->begin())) {
    return Answer::Silence("wrong guard value, not acted on");
  }
  return ok;
}

Answer Terminal::Store(Bytes& config, RadioSide side, std::span<const std::uint8_t> payload,
                       const char* what) const {
  Converted converted = WriteToReply(kind_, side, payload);
  // A refused write returns before the assignment, so the old configuration stays whole.
  if (!converted.ok()) return Answer::Silence(converted.error + ": not taken");
  config = std::move(converted.bytes);
  return Answer::Confirm(std::string(what) + " stored");
}

std::uint8_t Terminal::Signal() {
  // A fixed value bypasses measurements_ entirely.
  return settings_.signal ? *settings_.signal : measurements_.SignalStrength();
}

std::unique_ptr<Terminal> MakeTerminal(TerminalKind kind, const TerminalSettings& settings) {
  switch (kind) {
    case TerminalKind::Th:
      return MakeThTerminal(settings);
    case TerminalKind::Smoke:
      return MakeSmokeTerminal(settings);
    case TerminalKind::Angle:
      return MakeAngleTerminal(settings);
    case TerminalKind::Level:
      return MakeLevelTerminal(settings);
    case TerminalKind::Vibration:
      return MakeVibrationTerminal(settings);
  }
  return nullptr;
}

}  // namespace tarnwick::sim

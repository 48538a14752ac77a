#pragma once
// A simulated terminal: answers the commands of its frame type from the configuration it holds
// and makes the unasked reports of its kind. Pure: bytes in, bytes out, no I/O and no clock.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "kind/kind_table.h"
#include "sim/bytes.h"
#include "sim/measurements.h"

namespace tarnwick::sim {

struct TerminalSettings {
  std::uint32_t address = 12345;  // frame address of everything it sends; also its node address
  std::string version;            // empty: the kind's own text
  std::string nbVersion;          // empty: the kind's own text
  std::optional<std::uint8_t> signal;  // fixed NB signal strength; unset: it wanders
  // The guard values of the enter-upgrade and test commands are a setting of the firmware in
  // use. Unset: any value is taken, as no firmware has been named.
  std::optional<Bytes> upgradeGuard;  // 2 bytes
  std::optional<Bytes> testGuard;     // 4 ASCII capitals
  std::uint32_t seed = 1;
};

// Side effects of a command beyond its reply.
enum class Effect { None, EnterSerialUpgrade, EnterNbUpgrade };

struct Answer {
  std::optional<Bytes> payload;  // the reply's payload (empty: no-payload form); none: silence
  std::string note;              // what the terminal made of the command, for the trace
  Effect effect = Effect::None;

  static Answer Reply(Bytes payload, std::string note = {}) {
    return {std::move(payload), std::move(note), Effect::None};
  }
  static Answer Confirm(std::string note = {}) { return Reply({}, std::move(note)); }
  static Answer Silence(std::string why) { return {std::nullopt, std::move(why), Effect::None}; }
};

struct Report {
  std::uint8_t code = 0;
  Bytes payload;
  bool alarm = false;  // the tool answers it with the alarm acknowledgement
};

class Terminal {
 public:
  Terminal(TerminalKind kind, TerminalSettings settings);
  virtual ~Terminal() = default;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  [[nodiscard]] TerminalKind kind() const { return kind_; }
  [[nodiscard]] std::uint8_t FrameType() const { return FrameTypeOf(kind_); }
  [[nodiscard]] std::uint32_t Address() const { return settings_.address; }

  // One command frame of this terminal's frame type.
  [[nodiscard]] virtual Answer OnCommand(std::uint8_t code,
                                         std::span<const std::uint8_t> payload) = 0;
  // The n-th unasked report (n from 1). `alarm` asks for an alarm where the kind has one.
  // None for a kind that sends no reports.
  [[nodiscard]] virtual std::optional<Report> MakeReport(std::uint32_t n, bool alarm) = 0;

 protected:
  [[nodiscard]] Answer VersionReply(const std::string& text, const char* fallback) const;
  // The enter-upgrade and test commands act only on the right guard value.
  [[nodiscard]] Answer Guarded(const std::optional<Bytes>& guard,
                               std::span<const std::uint8_t> payload, std::size_t size,
                               Answer ok) const;
  // Takes a write of the side into `config`, in the layout of the side's read reply; silence
  // for a write whose size does not match the side's description.
  [[nodiscard]] Answer Store(Bytes& config, RadioSide side, std::span<const std::uint8_t> payload,
                             const char* what) const;
  [[nodiscard]] std::uint8_t Signal();

  TerminalSettings settings_;
  Measurements measurements_;

 private:
  TerminalKind kind_;
};

[[nodiscard]] std::unique_ptr<Terminal> MakeTerminal(TerminalKind kind,
                                                     const TerminalSettings& settings);

}  // namespace tarnwick::sim

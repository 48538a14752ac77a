#pragma once
// What both firmware transfers share, and the one interface a dialog (or a command-line
// program) drives either of them through: the chosen image, its labels and progress, "STOP升级",
// the reply watchdog, a lost port, and the phase. The protocols differ only in how they start
// and how they answer a reply.
//
// Time comes in from the owner's monotonic clock through OnTick. A packet that awaits a reply
// starts its watchdog at the first tick after it went out, so the owner ticks while
// AwaitingReply() holds. No packet is ever sent again: neither protocol defines a retry.
#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "link/reply_watchdog.h"
#include "settings/setting_table.h"
#include "upgrade/image_source.h"
#include "upgrade/image_transfer.h"
#include "upgrade/upgrade_step.h"

namespace tarnwick {

class FirmwareUpgrade {
 public:
  using Ms = std::chrono::milliseconds;
  static constexpr Ms kDefaultReplyTimeout{SpecOf(Setting::UpgradeReplyTimeout).fallback};

  virtual ~FirmwareUpgrade() = default;
  FirmwareUpgrade(const FirmwareUpgrade&) = delete;
  FirmwareUpgrade& operator=(const FirmwareUpgrade&) = delete;

  // "打开" confirmed with `path`.
  [[nodiscard]] UpgradeStep ChooseFile(std::string_view path);
  // "APP升级" with the current text of the path box; starts again at the first block. Pressed
  // mid-transfer, or after a transfer that stopped midway, on a protocol without a first-block
  // marker it first stops and says that the terminal must enter upgrade mode again; the press
  // after that notice starts.
  [[nodiscard]] UpgradeStep Start(std::string_view pathText);
  // "STOP升级": closes the image and resets the bar; sends nothing.
  [[nodiscard]] UpgradeStep Stop();
  // A received message shaped like this protocol's reply; `code` is the byte that names it.
  [[nodiscard]] virtual UpgradeStep OnReply(std::uint8_t code,
                                            std::span<const std::uint8_t> message) = 0;
  // The owner's clock; ends a transfer whose reply is overdue.
  [[nodiscard]] UpgradeStep OnTick(Ms now);
  // The port went away (or refused a packet): a running transfer stops where it stood.
  [[nodiscard]] UpgradeStep OnPortLost();
  // The terminal has just agreed to a new upgrade: whatever it had of an earlier transfer is
  // gone, so "APP升级" before the next packet starts without a notice. A running transfer is
  // left as it stands (replies may still move it on).
  void OnUpgradeModeEntered();

  // How long a packet waits for its reply (`[Upgrade] reply_timeout_ms`).
  void SetReplyTimeout(Ms limit) { replyTimeout_ = limit; }
  [[nodiscard]] Ms ReplyTimeout() const { return replyTimeout_; }
  // Whether the serial final reply's result byte must be 01 to count as success
  // (`[Upgrade] check_final_result`); the NB verdict names its outcome itself.
  void SetCheckFinalResult(bool check) { checkFinalResult_ = check; }

  // A packet is out and its reply has not come yet.
  [[nodiscard]] bool AwaitingReply() const {
    return phase_ == UpgradePhase::Sending || phase_ == UpgradePhase::EndSent;
  }
  [[nodiscard]] UpgradePhase Phase() const { return phase_; }
  [[nodiscard]] bool FileOpen() const { return transfer_.FileOpen(); }
  [[nodiscard]] std::uint32_t RunningSum() const { return transfer_.RunningSum(); }
  [[nodiscard]] int BlocksSent() const { return transfer_.BlocksSent(); }
  [[nodiscard]] const std::string& ChosenPath() const { return transfer_.ChosenPath(); }
  [[nodiscard]] const std::string& FileNameLabel() const { return transfer_.FileNameLabel(); }
  [[nodiscard]] const std::string& SizeLabel() const { return transfer_.SizeLabel(); }
  [[nodiscard]] int ProgressMaximum() const { return transfer_.ProgressMaximum(); }
  [[nodiscard]] int ProgressPosition() const { return transfer_.ProgressPosition(); }

 protected:
  // `image` must outlive the upgrade.
  explicit FirmwareUpgrade(ImageSource& image) : transfer_(image) {}

  // The protocol's first packet for a fresh image whose first block is already read: `count`
  // bytes in the area that ReadArea() gave.
  [[nodiscard]] virtual std::span<const std::uint8_t> FirstPacket(std::size_t count) = 0;
  [[nodiscard]] virtual std::span<std::uint8_t, kImageBlockSize> ReadArea() = 0;
  // Whether a terminal can tell a new transfer from the rest of an old one by itself.
  [[nodiscard]] virtual bool HasFirstBlockMarker() const = 0;

  // A packet that awaits a reply goes out with this step: the watchdog starts again.
  UpgradeStep Awaiting(std::span<const std::uint8_t> packet);
  // Ends the transfer with the terminal's verdict: the image is let go, the watchdog stops.
  UpgradeStep Finish(UpgradePhase phase, UserMessage message, CoreMessage log = {});
  // Where the transfer stands, for messages: the block in flight, or the end packet.
  [[nodiscard]] CoreMessage Where() const;

  ImageTransfer transfer_;
  UpgradePhase phase_ = UpgradePhase::Idle;
  bool checkFinalResult_ = SpecOf(Setting::CheckFinalResult).fallback != 0;

 private:
  // Stops a running transfer midway and remembers that the terminal may still be in it.
  void Interrupt();

  Ms replyTimeout_ = kDefaultReplyTimeout;
  ReplyWatchdog watchdog_;
  bool startWatchdog_ = false;  // a packet went out; the next tick starts its watchdog
  bool needsFreshMode_ = false;
  bool freshMode_ = false;  // upgrade mode entered, no packet sent since
  CoreMessage interruptedAt_;
};

}  // namespace tarnwick

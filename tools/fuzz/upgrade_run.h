#pragma once
// Drives a firmware upgrade with events a fuzzer chooses (user actions, ticks, a lost port and
// replies, whole or garbled) and keeps a model of what the terminal was really told and
// answered. The oracle: the upgrade says "success" only when every data block went out, in
// order, and together they are the image, each was acknowledged as the protocol demands while
// it was the block in flight, and the closing reply is the one that carries the verdict.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz/fuzz_checks.h"
#include "upgrade/firmware_upgrade.h"
#include "upgrade/memory_image_source.h"
#include "upgrade/upgrade_step.h"

namespace tarnwick::fuzz {

// What a protocol adds to the run; see fuzz_serial_upgrade.cpp and fuzz_nb_upgrade.cpp.
//   Upgrade              the state machine
//   kReplyStart/End      the first and last byte of its replies
//   CodeOf(reply)        the byte the receive framing hands over with a reply
//   MadeReply(choice)    a well-formed reply of the protocol's kinds, picked by `choice`
//   AcksBlock(reply)     the reply acknowledges the block in flight
//   ClosesWithSuccess(reply, phase, checkResult)  the reply, coming in that phase, may end
//                        the transfer with success once every block is acknowledged
//   DataOf(packet)       the image bytes a data packet carries; nothing for an end packet
template <typename Protocol>
int RunUpgrade(const std::uint8_t* data, std::size_t size) {
  using Bytes = std::vector<std::uint8_t>;
  using Ms = std::chrono::milliseconds;
  InputReader in(data, size);
  const std::uint8_t flags = in.Byte();
  const std::size_t imageSize = ((std::size_t{in.Byte()} << 8 | in.Byte()) % 2600);
  Bytes image(imageSize);
  for (std::size_t i = 0; i < imageSize; ++i) image[i] = static_cast<std::uint8_t>(i * 7 + 3);
  const std::size_t blocks = (imageSize + kImageBlockSize - 1) / kImageBlockSize;
  const std::string path = "/fw.bin";

  MemoryImageSource images;
  images.Put(path, image);
  typename Protocol::Upgrade upgrade(images);
  const bool checkResult = (flags & 1) != 0;
  upgrade.SetCheckFinalResult(checkResult);
  upgrade.SetReplyTimeout(Ms(1000));

  // The model of the transfer the terminal saw since the last first block.
  Bytes sent;
  std::size_t acked = 0;
  bool endOut = false;
  Ms now{0};

  const auto apply = [&](const UpgradeStep& step, bool started) {
    Require(ValidUtf8(step.message.text.Text()) && ValidUtf8(step.log.Text()));
    if (step.packet.empty()) return;
    Require(upgrade.AwaitingReply());
    if (started) {
      sent.clear();
      acked = 0;
      endOut = false;
    }
    const Bytes data = Protocol::DataOf(step.packet);
    if (data.empty()) {
      endOut = true;
    } else {
      Require(!endOut && data.size() <= kImageBlockSize);
      sent.insert(sent.end(), data.begin(), data.end());
    }
  };

  apply(upgrade.ChooseFile(path), false);  // an empty image is refused with a message
  while (!in.Done()) {
    const UpgradePhase before = upgrade.Phase();
    const std::uint8_t op = in.Byte();
    bool reply = false;
    Bytes message;
    switch (op % 8) {
      case 0:
        apply(upgrade.Start(path), true);
        break;
      case 1:
      case 2:
        message = Protocol::MadeReply(in.Byte());
        reply = true;
        break;
      case 3: {
        const auto body = in.Take(in.Byte() % 24);
        message.push_back(Protocol::kReplyStart);
        message.insert(message.end(), body.begin(), body.end());
        message.push_back(Protocol::kReplyEnd);
        reply = true;
        break;
      }
      case 4:
        now += Ms(in.Byte() * 20);
        apply(upgrade.OnTick(now), false);
        break;
      case 5:
        apply(upgrade.Stop(), false);
        break;
      case 6:
        apply(upgrade.OnPortLost(), false);
        break;
      default:
        if (op & 0x80) {
          upgrade.OnUpgradeModeEntered();
        } else {
          apply(upgrade.ChooseFile(path), false);
        }
        break;
    }
    if (reply) {
      if (before == UpgradePhase::Sending && Protocol::AcksBlock(message)) ++acked;
      apply(upgrade.OnReply(Protocol::CodeOf(message), message), false);
    }
    if (upgrade.Phase() == UpgradePhase::Succeeded && before != UpgradePhase::Succeeded) {
      Require(reply);
      Require(sent == image && acked == blocks);
      Require(before != UpgradePhase::EndSent || endOut);
      Require(Protocol::ClosesWithSuccess(message, before, checkResult));
    }
  }
  return 0;
}

}  // namespace tarnwick::fuzz

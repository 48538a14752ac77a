/*
 * Builds and rearranges configuration bytes from the field descriptions, which give each field's
 * place and width in the write and in the reply. Factory settings take the same path as a received
 * write: the defaults are encoded as a write payload, then WriteToReply moves them into the reply
 * layout. The functions at the end only fix the kind and side.
 */
#include "sim/config_layouts.h"

#include <algorithm>
#include <array>

#include "protocol/field_schema.h"
#include "protocol/side_encoder.h"

namespace tarnwick::sim {
namespace {

// The server address the simulated NB sides leave the factory with.
constexpr const char* kFactoryServer = "10.1.2.3";

Converted Fail(std::string why) {
  return {{}, std::move(why)};
}

}  // namespace

Bytes FactoryConfig(TerminalKind kind, RadioSide side, std::uint32_t address) {
  FieldValues values = DefaultSection(kind, side);
  const bool nb = side == RadioSide::Nb;
  // The address field shows the four bytes as a signed number.
  values[nb ? "device_address" : "node_address"] =
      std::to_string(static_cast<std::int32_t>(address));
  if (nb) values["server_address"] = kFactoryServer;
  const auto write = EncodeSide(kind, side, values);
  // Values the encoder refuses give an empty configuration, not an error text.
  if (!write.ok()) return {};
  return WriteToReply(kind, side, write.value()).bytes;
}

Bytes DefaultRadioBlock(std::uint32_t nodeAddress) {
  Bytes out = FactoryConfig(TerminalKind::Th, RadioSide::Lora, nodeAddress);
  // Keeps the front of the reply; an empty configuration would become 11 zero bytes here.
  out.resize(kRadioBlockBytes);
  return out;
}

Bytes WithNetworkAddressOneHigher(std::span<const std::uint8_t> payload) {
  Bytes out(payload.begin(), payload.end());
  if (out.size() >= kRadioBlockBytes) ++out[kNetworkAddressAt];  // wraps at 256 like the field
  return out;
}

Converted WriteToReply(TerminalKind kind, RadioSide side, std::span<const std::uint8_t> p) {
  const std::span<const SettingField> fields = SectionFields(kind, side);
  const std::span<const FixedByte> fixed = SectionFixedBytes(kind, side);
  const std::string what = std::string(side == RadioSide::Nb ? "NB" : "LoRa") + " write of " +
                           std::to_string(p.size()) + " bytes";
  // The sizes with an empty command, and the command, if the side has one.
  std::size_t writeSize = fixed.size();
  std::size_t replySize = fixed.size();
  const SettingField* command = nullptr;
  for (const SettingField& f : fields) {
    writeSize += f.encoding.write.width;
    replySize += f.encoding.reply.width;
    if (f.encoding.codec == Codec::SensorCommand || f.encoding.codec == Codec::SensorCommandMod32) {
      command = &f;
    }
  }
  std::size_t n = 0;
  if (command == nullptr) {
    if (p.size() != writeSize) return Fail(what + ", expected " + std::to_string(writeSize));
  } else {
    // Checked before the count byte is read, since a short payload may not reach it.
    if (p.size() < writeSize) return Fail(what + ", too short");
    n = p[command->encoding.write.at];
    // The count must account for every extra byte: a liquid-level LoRa write with a 5-byte command
    // has 19 + 5 = 24 bytes, and its reply still has 51.
    if (p.size() != writeSize + n) {
      return Fail(what + " with a command count of " + std::to_string(n));
    }
    // A count of 33 is refused even when the payload length agrees with it, because the copy below
    // would run past the command area.
    if (n > kCommandArea) {
      return Fail("sensor command of " + std::to_string(n) +
                  " bytes does not fit the 32-byte area");
    }
  }

  // Starting from zeros leaves the unused rest of the command area zero after a short command.
  Bytes out(replySize, 0x00);
  // Fixed bytes have one offset for both layouts and are copied as received, without comparing
  // their values.
  for (const FixedByte& b : fixed) out[b.at] = p[b.at];
  for (const SettingField& f : fields) {
    const Encoding& e = f.encoding;
    // Fields after the command sit n bytes further on in the write.
    const bool afterCommand = command != nullptr && e.write.at > command->encoding.write.at;
    // Only the place in the write shifts. If the count byte is at 10 and n is 5, a field described
    // at 11 is read from 16, while its reply offset stays as described.
    const std::size_t from = e.write.at + (afterCommand ? n : 0);
    if (&f == command) {
      out[e.reply.at] = static_cast<std::uint8_t>(n);
      std::copy_n(p.begin() + static_cast<std::ptrdiff_t>(from + 1), n,
                  out.begin() + e.reply.at + 1);
    } else if (e.replyOrder == ByteOrder::Little) {
      // Reversing the field's bytes turns a port of 8080, written as 1F 90, into 90 1F.
      std::reverse_copy(p.begin() + static_cast<std::ptrdiff_t>(from),
                        p.begin() + static_cast<std::ptrdiff_t>(from + e.write.width),
                        out.begin() + e.reply.at);
    } else {
      std::copy_n(p.begin() + static_cast<std::ptrdiff_t>(from), e.write.width,
                  out.begin() + e.reply.at);
    }
  }
  return {out, {}};
}

Converted SmokeNbWriteToReply(std::span<const std::uint8_t> p) {
  return WriteToReply(TerminalKind::Smoke, RadioSide::Nb, p);
}

Converted LevelLoraWriteToReply(std::span<const std::uint8_t> p) {
  return WriteToReply(TerminalKind::Level, RadioSide::Lora, p);
}

Converted LevelNbWriteToReply(std::span<const std::uint8_t> p) {
  return WriteToReply(TerminalKind::Level, RadioSide::Nb, p);
}

}  // namespace tarnwick::sim

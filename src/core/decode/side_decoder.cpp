/*
 * Reads a configuration reply into display texts by walking the field list of one terminal kind
 * and radio side. Each field's encoding gives its place in the reply and a codec, and FieldText
 * picks the reader for that codec. Byte access goes through ReplyBytes, which gives zero past the
 * end, so a short reply still yields a value for each field.
 */
#include "decode/side_decoder.h"

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "decode/value_text.h"
#include "protocol/combo_entries.h"
#include "protocol/field_schema.h"
#include "protocol/level_payload.h"
#include "protocol/radio_block.h"

namespace tarnwick {
namespace {

// The lists and the entry counts are declared apart, so a change to only one of them stops the
// build.
static_assert(combo_entries::kBreathingTime.size() == kBreathingEntries);
static_assert(combo_entries::kPower.size() == kPowerEntries);

// Holds a view, not a copy, so the reply must outlive it.
class ReplyBytes {
 public:
  explicit ReplyBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint8_t At(std::size_t i) const { return i < bytes_.size() ? bytes_[i] : 0; }
  // `width` bytes from `at` as an unsigned number in the given order.
  std::uint32_t Number(BytePlace place, ByteOrder order) const {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < place.width; ++i) {
      // Bytes 01 02 give 0x0102 in big order and 0x0201 in little order, where the last byte is
      // taken first.
      const std::size_t k = order == ByteOrder::Big ? i : place.width - 1 - i;
      v = v << 8 | At(place.at + k);
    }
    return v;
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

std::string EntryText(const SettingField& field, int entry) {
  // The sign is tested before the cast, because -1 would turn into a huge index.
  const bool inList = entry >= 0 && static_cast<std::size_t>(entry) < field.entries.size();
  return inList ? std::string(field.entries[static_cast<std::size_t>(entry)]) : std::string();
}

std::string WholeText(const SettingField& field, const ReplyBytes& r) {
  const Encoding& e = field.encoding;
  const std::uint32_t v = r.Number(e.reply, e.replyOrder);
  // Four bytes are an address, shown as a signed 32-bit number ("-0000001" for FF FF FF FF).
  const std::int64_t shown =
      e.reply.width == 4 ? std::int64_t{static_cast<std::int32_t>(v)} : std::int64_t{v};
  // A positive replyDigits pads with zeros: 7 with a width of 3 shows "007".
  return FormatInt(shown, e.replyDigits);
}

// A count above the command area shows only the area: the bytes after it are other fields.
std::string CommandText(const SettingField& field, const ReplyBytes& r) {
  const std::size_t at = field.encoding.reply.at;
  const std::size_t count = std::min<std::size_t>(r.At(at), kSensorCommandArea);
  std::vector<std::uint8_t> command(count);
  // The count byte sits at `at` and the command follows it, so a count of 2 reads at + 1 and at +
  // 2.
  for (std::size_t i = 0; i < count; ++i) command[i] = r.At(at + 1 + i);
  return FormatHexBytes(command);
}

std::string FieldText(const SettingField& field, const ReplyBytes& r) {
  const Encoding& e = field.encoding;
  const std::size_t at = e.reply.at;
  switch (e.codec) {
    case Codec::Whole:
      return WholeText(field, r);
    case Codec::Frequency:
      return FormatFrequencyRegister(r.Number(e.reply, ByteOrder::Big));
    case Codec::Breathing:
      return EntryText(field, BreathingEntry(r.At(at), r.At(at + 1)));
    case Codec::ComboIndex:
      return EntryText(field, r.At(at));
    case Codec::CollectionFrequency: {
      // Codes 3 and 5 stand for "9s" and "15s"; anything else falls back to "3s".
      int entry = 0;
      if (r.At(at) == 3) entry = 1;
      if (r.At(at) == 5) entry = 2;
      return EntryText(field, entry);
    }
    case Codec::Tenths:
      return FormatTenthsCut(static_cast<std::uint16_t>(r.Number(e.reply, ByteOrder::Big)));
    case Codec::SignedTenths:
      return FormatTemperatureThreshold(
          static_cast<std::uint16_t>(r.Number(e.reply, ByteOrder::Big)));
    case Codec::Deviation:
      return FormatInt(r.At(at));
    case Codec::Switch:
      return r.At(at) != 0 ? kSwitchOn : kSwitchOff;
    case Codec::Ipv4:
      return std::to_string(r.At(at)) + "." + std::to_string(r.At(at + 1)) + "." +
             std::to_string(r.At(at + 2)) + "." + std::to_string(r.At(at + 3));
    case Codec::SensorCommand:
    case Codec::SensorCommandMod32:
      return CommandText(field, r);
    case Codec::Single:
      // The bits are reinterpreted, not converted: bytes 00 00 80 3F make 0x3F800000, which is 1.0
      // and shows "1.00".
      return FormatAxisThreshold(std::bit_cast<float>(r.Number(e.reply, ByteOrder::Little)));
  }
  // Reached only by a codec value outside the cases above.
  return {};
}

}  // namespace

FieldValues DecodeSide(TerminalKind kind, RadioSide side, std::span<const std::uint8_t> reply) {
  const ReplyBytes r(reply);
  FieldValues values;
  for (const SettingField& field : SectionFields(kind, side)) {
    values.emplace(std::string(field.key), FieldText(field, r));
  }
  return values;
}

}  // namespace tarnwick

/*
 * Builds a write payload by walking the settings description of one radio side. EncodeSide takes
 * the fields in CheckOrder, has FieldBytes check and encode each text, stores the bytes by field,
 * adds the fixed bytes, then sorts the pieces by place and joins them. Checking order and byte
 * order are thus independent: the first decides which refusal is returned, the second what goes
 * out. EncodeSection runs the same path after filling missing keys from DefaultSection.
 */
#include "protocol/side_encoder.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "protocol/field_check.h"
#include "protocol/field_schema.h"
#include "protocol/level_payload.h"
#include "protocol/radio_block.h"
#include "protocol/sensor_command.h"
#include "protocol/smoke_payload.h"
#include "protocol/vibration_payload.h"

namespace tarnwick {
namespace {

// The view points into the map, so `values` must outlive it.
std::string_view Value(const FieldValues& values, std::string_view key) {
  const auto it = values.find(key);
  return it == values.end() ? std::string_view() : std::string_view(it->second);
}

// The index of the entry with this text; -1 (no selection) for any other text.
int EntryOf(const SettingField& field, std::string_view text) {
  const auto it = std::find(field.entries.begin(), field.entries.end(), text);
  return it == field.entries.end() ? -1 : static_cast<int>(it - field.entries.begin());
}

// The low `width` bytes of v, most significant first.
void PutBig(Payload& out, std::uint64_t v, std::size_t width) {
  for (std::size_t i = width; i-- > 0;) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

EncodeResult<Payload> WholeBytes(const SettingField& field, std::string_view text) {
  const auto v = CheckWholeNumber(text, field);
  if (const EncodeError* e = ErrorOf(v)) return *e;
  std::int64_t value = v.value();
  switch (field.encoding.codec) {
    case Codec::Tenths:
    case Codec::SignedTenths:
      // Ten times the whole number: "-5" becomes -50 and, in two bytes, FF CE.
      value *= 10;  // 16-bit two's complement: "-0" is 0
      break;
    case Codec::Deviation:
      value %= 180;  // the terminal's encoding: 180 goes out as 0
      break;
    default:
      break;
  }
  Payload out;
  PutBig(out, static_cast<std::uint64_t>(value), field.encoding.write.width);
  return out;
}

EncodeResult<Payload> ComboBytes(const SettingField& field, std::string_view text) {
  const int entry = EntryOf(field, text);
  // Checked before the cast, since -1 would become a huge index into the table.
  if (auto e = CheckComboEntry(entry, field)) return *e;
  const auto index = static_cast<std::size_t>(entry);
  if (field.encoding.codec == Codec::Breathing) {
    return Payload(kBreathingTable[index].begin(), kBreathingTable[index].end());
  }
  return Payload{static_cast<std::uint8_t>(index)};
}

EncodeResult<Payload> CommandBytes(const SettingField& field, std::string_view text) {
  const auto parsed = ParseSensorCommand(text);
  if (const EncodeError* e = ErrorOf(parsed)) return *e;
  const std::vector<std::uint8_t>& command = parsed.value();
  // The NB collector's rule: a command of 32 bytes goes out with count 0 and no bytes.
  const std::size_t count = field.encoding.codec == Codec::SensorCommandMod32
                                ? command.size() % kLevelNbCommandModulus
                                : command.size();
  // The count byte states how many bytes follow, after the modulo: for NB, a command of 40 bytes
  // gives count 8 and its first 8 bytes.
  Payload out{static_cast<std::uint8_t>(count)};
  out.insert(out.end(), command.begin(), command.begin() + static_cast<std::ptrdiff_t>(count));
  return out;
}

// The field's bytes in the write payload, or its refusal.
EncodeResult<Payload> FieldBytes(const SettingField& field, std::string_view text) {
  switch (field.encoding.codec) {
    case Codec::Whole:
    case Codec::Tenths:
    case Codec::SignedTenths:
    case Codec::Deviation:
      return WholeBytes(field, text);
    case Codec::Frequency: {
      const auto reg = EncodeFrequencyRegister(text);
      if (const EncodeError* e = ErrorOf(reg)) return *e;
      Payload out;
      // The register is already known to fit 24 bits, so three bytes lose nothing: 0x75A013 -> 75
      // A0 13.
      PutBig(out, static_cast<std::uint32_t>(reg.value()), 3);
      return out;
    }
    case Codec::Breathing:
    case Codec::ComboIndex:
      return ComboBytes(field, text);
    case Codec::CollectionFrequency:
      // Unlike ComboBytes, this does not refuse an unknown text: EntryOf gives -1 and the code is
      // 0.
      return Payload{CollectionFrequencyCode(EntryOf(field, text))};
    case Codec::Switch:
      return Payload{static_cast<std::uint8_t>(text == kSwitchOn ? 1 : 0)};
    case Codec::Ipv4: {
      // A text that does not split is passed on as four empty fields, so CheckServerAddress alone
      // decides the outcome and its message.
      const auto fields = SplitServerAddress(text).value_or(ServerAddressFields{});
      const auto address = CheckServerAddress(fields, field);
      if (const EncodeError* e = ErrorOf(address)) return *e;
      return Payload(address.value().begin(), address.value().end());
    }
    case Codec::SensorCommand:
    case Codec::SensorCommandMod32:
      return CommandBytes(field, text);
    case Codec::Single: {
      const auto v = CheckAxisThreshold(text, field);
      if (const EncodeError* e = ErrorOf(v)) return *e;
      const auto bytes = SingleBytesLE(v.value());
      return Payload(bytes.begin(), bytes.end());
    }
  }
  // Reached when a field's codec matches no case above, so a new codec sends nothing until it has
  // its own case.
  return EncodeError{field.label, DataMessage("unknown codec"), field.key};
}

// The page's reading order: page order, each field with `checkBefore` moved ahead of that field.
std::vector<std::size_t> CheckOrder(std::span<const SettingField> fields) {
  std::vector<std::size_t> order(fields.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].checkBefore.empty()) continue;
    // Taken out first, so that the place to insert is searched among the other fields. With fields
    // A, B, C and C to be checked before A, the order becomes C, A, B. If no key matches, the
    // field goes last; two fields naming the same later one keep their page order.
    order.erase(std::find(order.begin(), order.end(), i));
    const auto later = std::find_if(order.begin(), order.end(), [&](std::size_t j) {
      return fields[j].key == fields[i].checkBefore;
    });
    order.insert(later, i);
  }
  return order;
}

}  // namespace

EncodeResult<Payload> EncodeSide(TerminalKind kind, RadioSide side, const FieldValues& values) {
  const std::span<const SettingField> fields = SectionFields(kind, side);
  if (fields.empty()) return EncodeError{"", {QT_TRANSLATE_NOOP("core", "终端没有 NB 部分")}, {}};

  // Each piece of the payload by its place; later places are those of an empty command, so
  // sorting by them keeps the payload's order.
  std::vector<std::pair<std::size_t, Payload>> pieces(fields.size());
  // `pieces` is indexed by field, so a field checked early still lands in its own slot.
  for (const std::size_t i : CheckOrder(fields)) {
    auto bytes = FieldBytes(fields[i], Value(values, fields[i].key));
    if (const EncodeError* e = ErrorOf(bytes)) return side == RadioSide::Nb ? OnNbSide(*e) : *e;
    pieces[i] = std::make_pair(std::size_t{fields[i].encoding.write.at}, std::move(bytes).value());
  }
  for (const FixedByte& b : SectionFixedBytes(kind, side)) {
    pieces.push_back({b.at, Payload{b.value}});
  }
  // Stable, so pieces with equal places stay in page order, with fixed bytes after them.
  std::stable_sort(pieces.begin(), pieces.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  Payload out;
  // Joined end to end rather than written at offsets, so an 8-byte command moves everything behind
  // it 8 bytes on.
  for (const auto& piece : pieces) out.insert(out.end(), piece.second.begin(), piece.second.end());
  return out;
}

FieldValues DefaultSection(TerminalKind kind, RadioSide side) {
  FieldValues values;
  for (const SettingField& field : SectionFields(kind, side)) {
    values.emplace(field.key, field.initial);
  }
  return values;
}

EncodeResult<Payload> EncodeSection(TerminalKind kind, RadioSide side, const FieldValues& values) {
  FieldValues all = DefaultSection(kind, side);
  // A key the side does not have is copied too, but EncodeSide looks values up by its own fields
  // and passes it over.
  for (const auto& [key, text] : values) all.insert_or_assign(key, text);
  return EncodeSide(kind, side, all);
}

}  // namespace tarnwick

// Received bytes through the framing tick, the frame check and the decoder. Besides the
// sanitizers, it checks what the view relies on: every text is valid UTF-8, acknowledgements
// are written only while the port is open, and combo indexes are -1 or an entry.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "decode/decoder.h"
#include "fuzz/fuzz_checks.h"
#include "kind/kind_table.h"
#include "link/frame.h"
#include "link/framing.h"
#include "protocol/field_schema.h"

namespace {

using namespace tarnwick;
using fuzz::Require;
using fuzz::ValidUtf8;

void CheckEffects(const std::vector<Effect>& effects, const DecodeContext& context) {
  for (const Effect& e : effects) {
    if (const auto* row = std::get_if<effect::InsertRow>(&e)) {
      for (const auto& cell : row->cells) Require(ValidUtf8(cell));
    } else if (const auto* values = std::get_if<effect::SettingValues>(&e)) {
      // Every key is one the side describes; a combo shows one of its entries or none.
      for (const auto& [key, value] : values->values) {
        Require(ValidUtf8(value));
        const KindInfo* kind = FindKindByPage(values->page);
        const SettingField* field = kind ? FindField(kind->kind, values->side, key) : nullptr;
        Require(field != nullptr);
        if (field->type == FieldType::Combo && !value.empty()) {
          Require(std::find(field->entries.begin(), field->entries.end(), value) !=
                  field->entries.end());
        }
      }
    } else if (const auto* version = std::get_if<effect::ShowVersion>(&e)) {
      Require(ValidUtf8(version->text));
    } else if (const auto* signal = std::get_if<effect::ShowSignal>(&e)) {
      Require(ValidUtf8(signal->text));
    } else if (const auto* line = std::get_if<effect::LogLine>(&e)) {
      Require(ValidUtf8(line->text.Text()));
    } else if (const auto* write = std::get_if<effect::WriteBytes>(&e)) {
      Require(context.portOpen && write->bytes.size() == 6);
    }
  }
}

}  // namespace

// Input: one byte of window state, a node address text up to the first newline (at most 16
// bytes), then the received bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  DecodeContext context;
  context.visiblePage = static_cast<Page>(data[0] % 6);
  context.addOneChecked = (data[0] & 0x08) != 0;
  context.portOpen = (data[0] & 0x10) != 0;
  context.now = LocalTime{2024, 2, 29, 23, 59, 59, 999};
  std::size_t pos = 1;
  while (pos < size && pos <= 16 && data[pos] != '\n') ++pos;
  context.humidityNodeAddress.assign(reinterpret_cast<const char*>(data + 1), pos - 1);
  if (pos < size) ++pos;
  const std::span<const std::uint8_t> stream(data + pos, size - pos);

  ReceiveFraming framing;
  FrameReceivers receivers;
  receivers.onFrame = [&](std::span<const std::uint8_t> frame, FrameHeader header) {
    CheckEffects(DecodeFrame(frame, header, context), context);
  };
  for (std::uint8_t b : stream) framing.OnByte(b);
  for (int i = 0; i < kQuietTicks; ++i) framing.Tick(receivers);

  // The sum guards the way in; decode the message as if it had passed, so the fuzzer reaches
  // every handler without having to solve the sum first.
  if (stream.size() >= kMinFrame) {
    const FrameHeader header{stream[5], stream[6]};
    CheckEffects(DecodeFrame(stream, header, context), context);
  }
  return 0;
}

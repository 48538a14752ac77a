#include "profile/read_back_values.h"

#include <string>

#include "protocol/field_schema.h"

namespace tarnwick {
namespace {

std::string EntryText(const SettingField& field, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= field.entries.size()) return {};
  return std::string(field.entries[static_cast<std::size_t>(index)]);
}

}  // namespace

FieldValues ReadBackValues(TerminalKind kind, RadioSide side, std::span<const Effect> effects) {
  FieldValues out;
  const Page page = PageOf(kind);
  const auto field = [&](Page p, int control) -> const SettingField* {
    return p == page ? FieldOfControl(kind, side, control) : nullptr;
  };
  for (const Effect& effect : effects) {
    if (const auto* e = std::get_if<effect::SetText>(&effect)) {
      if (const SettingField* f = field(e->page, e->control)) out[std::string(f->key)] = e->text;
    } else if (const auto* e = std::get_if<effect::SelectCombo>(&effect)) {
      if (const SettingField* f = field(e->page, e->control)) {
        out[std::string(f->key)] = EntryText(*f, e->index);
      }
    } else if (const auto* e = std::get_if<effect::SetIp>(&effect)) {
      if (const SettingField* f = field(e->page, e->control)) {
        out[std::string(f->key)] =
            std::to_string(e->fields[0]) + "." + std::to_string(e->fields[1]) + "." +
            std::to_string(e->fields[2]) + "." + std::to_string(e->fields[3]);
      }
    } else if (const auto* e = std::get_if<effect::SetCheck>(&effect)) {
      // The on/off setting is one pair of radio buttons; the "on" button tells it.
      if (const SettingField* f = field(e->page, e->control); f && f->type == FieldType::Switch) {
        out[std::string(f->key)] = e->checked ? kSwitchOn : kSwitchOff;
      }
    }
  }
  return out;
}

}  // namespace tarnwick

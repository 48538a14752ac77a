/*
 * Turns a setting's key into its label through a lookup in the side's field table, with the bare
 * key as the fallback.
 */
#include "protocol/field_name.h"

#include <string>

#include "protocol/field_schema.h"

namespace tarnwick {

CoreMessage FieldName(TerminalKind kind, RadioSide side, std::string_view key) {
  const SettingField* field = FindField(kind, side, key);
  CoreMessage name =
      field ? CoreMessage{std::string_view(field->label)} : DataMessage(std::string(key));
  return side == RadioSide::Nb ? Led("NB ", std::move(name)) : name;
}

}  // namespace tarnwick

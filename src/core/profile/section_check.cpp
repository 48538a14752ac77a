/*
 * Checks one radio side in two passes: each field of the side must be there and have the right
 * form, then the encoder judges the section as a whole. The first failure ends the check and
 * becomes a ProfileError whose message joins the place and the complaint. A single value takes the
 * same route, set into a full section of defaults.
 */
#include "profile/section_check.h"

#include "protocol/field_check.h"
#include "protocol/side_encoder.h"
#include "text/shown_value.h"

namespace tarnwick {
namespace {

std::string Joined(std::span<const std::string_view> entries) {
  std::string out;
  for (std::string_view e : entries) {
    if (!out.empty()) out += "、";
    out += e;
  }
  return out;
}

// The place and what is wrong there, one after the other.
constexpr char kRefusedFormat[] = "%1 %2";

// `where` is a copy, so adding the key to its arguments leaves the caller's message fit for the
// next field.
ProfileError Refused(CoreMessage where, const std::string& key, CoreMessage what,
                     std::string detail) {
  where.args.emplace_back(ShownValue(key));
  return ProfileError{
      key, 0, {kRefusedFormat, {std::move(where), std::move(what)}}, key + ": " + detail};
}

// What the encoder cannot see: a combo text that is no entry (the encoder would get "no
// selection", or for some combos a fallback), a switch that is neither value, an address that
// is not four fields.
Result<void, ProfileError> CheckForm(const SettingField& field, const std::string& text,
                                     const CoreMessage& where, const std::string& key) {
  switch (field.type) {
    case FieldType::Combo:
      for (std::string_view e : field.entries) {
        if (e == text) return {};
      }
      return Refused(where, key,
                     {QT_TRANSLATE_NOOP("core", "超出范围，允许 %1"), {Joined(field.entries)}},
                     "\"" + text + "\" is not one of the entries");
    case FieldType::Switch:
      if (text == kSwitchOn || text == kSwitchOff) return {};
      return Refused(where, key, {QT_TRANSLATE_NOOP("core", "只能是 true 或 false")},
                     "\"" + text + "\" is not true or false");
    case FieldType::ServerAddress:
      if (SplitServerAddress(text)) return {};
      return Refused(where, key, {QT_TRANSLATE_NOOP("core", "不是 a.b.c.d 形式的地址")},
                     "\"" + text + "\" is not four fields a.b.c.d");
    // Other types have no form of their own to test; their ranges are left to the encoder.
    default:
      return {};
  }
}

}  // namespace

Result<void, ProfileError> CheckSection(TerminalKind kind, RadioSide side,
                                        const FieldValues& values, const CoreMessage& where,
                                        std::string_view keyPrefix) {
  for (const SettingField& field : SectionFields(kind, side)) {
    const std::string key = std::string(keyPrefix) + std::string(field.key);
    // Absence has to be caught here: EncodeSection fills a missing key with the page's default and
    // would not report it.
    const auto it = values.find(field.key);
    if (it == values.end()) {
      return Refused(where, key, {QT_TRANSLATE_NOOP("core", "缺失")}, "missing");
    }
    if (auto form = CheckForm(field, it->second, where, key); !form.ok()) return form;
  }
  const auto encoded = EncodeSection(kind, side, values);
  if (const EncodeError* e = ErrorOf(encoded)) {
    const SettingField* field = FindField(kind, side, e->key);
    // An encoder error whose key is no field of this side is reported under the bare prefix, with
    // an empty text.
    const std::string key =
        field ? std::string(keyPrefix) + std::string(field->key) : std::string(keyPrefix);
    // Dereferenced without a test for end(), which relies on the loop above having found every
    // field of the side.
    const std::string text = field ? values.find(field->key)->second : std::string();
    return Refused(where, key, e->message,
                   "\"" + text + "\" is refused by the encoder (" + std::string(e->field) + ")");
  }
  return {};
}

Result<void, ProfileError> CheckFieldValue(TerminalKind kind, RadioSide side, std::string_view key,
                                           const std::string& text, const CoreMessage& where,
                                           std::string_view keyPrefix) {
  // CheckSection wants a full section: given "power" alone, it would refuse another key as missing
  // before judging this value.
  FieldValues values = DefaultSection(kind, side);
  values[std::string(key)] = text;
  return CheckSection(kind, side, values, where, keyPrefix);
}

}  // namespace tarnwick

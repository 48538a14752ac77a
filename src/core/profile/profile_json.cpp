/*
 * Turns profiles into JSON settings files and back. Loading goes from the file's text through the
 * parser, the kind and the format version to the sections, since the kind decides which keys are
 * legal and where the settings sit. A setting that is absent takes its default and adds a warning;
 * other trouble ends the load at the first fault found, as a ProfileError with one text for the
 * user and one for the log. Saving checks the profile first, then writes a temporary file and
 * commits it.
 */
#include "profile/profile_json.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "base/outside_file.h"
#include "export/temp_file.h"
#include "profile/profile_texts.h"
#include "profile/repeated_key.h"
#include "profile/section_check.h"
#include "protocol/field_schema.h"
#include "protocol/side_encoder.h"
#include "text/core_message.h"
#include "text/outside_file_text.h"
#include "text/shown_value.h"
#include "text/translate_noop.h"

namespace tarnwick {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kKind = "kind";
constexpr std::string_view kFormatVersion = "format_version";
constexpr std::string_view kName = "name";
constexpr std::string_view kExpectedVersion = "expected_version";

// Decides the file's layout. Kinds with an NB side keep their settings in "lora" and "nb" objects,
// and messages name them as "nb.remote_port"; the others keep them at the top level, beside
// "kind", under plain names such as "frequency".
bool SplitSides(TerminalKind kind) {
  return HasSide(kind, RadioSide::Nb);
}

ProfileError Error(std::string key, CoreMessage message, std::string detail) {
  return ProfileError{std::move(key), 0, std::move(message), std::move(detail)};
}

// Words without data, marked for translation under "core".
ProfileError Error(std::string key, MessageFormat words, std::string detail) {
  // Wrapping the words in a CoreMessage selects the overload above; passing `words` as it is would
  // call this function again.
  return Error(std::move(key), CoreMessage{words}, std::move(detail));
}

ProfileError Missing(const std::string& key) {
  return Error(key, CoreMessage{kProfileKeyMissingFormat, {key}}, key + ": missing");
}

struct Wanted {
  MessageFormat user;   // for the message
  const char* details;  // for the log
};
// kText and kOnlyText show the user the same word; only the log tells whether a number would also
// have been accepted.
constexpr Wanted kText{kWantedTextWord, "a text or a number"};
constexpr Wanted kOnlyText{kWantedTextWord, "a text"};
constexpr Wanted kBoolean{kWantedBooleanWord, "a boolean"};
constexpr Wanted kInteger{kWantedIntegerWord, "an integer"};
constexpr Wanted kObject{kWantedObjectWord, "an object"};

ProfileError WrongType(const std::string& key, Wanted wanted, const Json& found) {
  return Error(key, CoreMessage{kProfileWrongTypeFormat, {key, CoreMessage{wanted.user}}},
               key + ": expected " + wanted.details + ", found " + found.type_name());
}

ProfileError UnknownKey(const std::string& key) {
  return Error(key, CoreMessage{kProfileUnknownKeyFormat, {ShownValue(key)}},
               key + ": unknown key (a typo?)");
}

// A setting's text: a string as it is, a number as it is written.
std::optional<std::string> ValueText(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return v.dump();
  // A float passes through a double and is printed in its shortest form, so 90.00 in the file
  // becomes "90.0" and 470.50 becomes "470.5". Trailing zeros survive only in a quoted value.
  if (v.is_number_float()) return v.dump();
  return std::nullopt;
}

// An absent key is a success holding an empty optional. A key that is present must be a string: a
// null or a bare number is an error, so expected_version has to be quoted.
Result<std::optional<std::string>, ProfileError> OptionalText(const Json& root,
                                                              std::string_view key) {
  const auto it = root.find(key);
  if (it == root.end()) return std::optional<std::string>();
  if (!it->is_string()) return WrongType(std::string(key), kOnlyText, *it);
  return std::optional<std::string>(it->get<std::string>());
}

// The section's values from `object`, typed; the prefix names it in messages ("nb."). A key the
// object lacks takes the page's default and adds a warning naming it.
Result<FieldValues, ProfileError> ReadSection(TerminalKind kind, RadioSide side, const Json& object,
                                              const std::string& prefix,
                                              std::span<const std::string_view> alsoAllowed,
                                              std::vector<CoreMessage>& warnings) {
  // Unknown keys are refused before any value is read. Otherwise a misspelt "frequncy" would pass
  // unnoticed while "frequency" quietly took its default. `alsoAllowed` lets the kind, version and
  // name keys through when the settings share the top level with them.
  for (const auto& [key, value] : object.items()) {
    bool known = FindField(kind, side, key) != nullptr;
    for (std::string_view a : alsoAllowed) known = known || a == key;
    if (!known) return UnknownKey(prefix + key);
  }
  const FieldValues defaults = DefaultSection(kind, side);
  FieldValues values;
  for (const SettingField& field : SectionFields(kind, side)) {
    const std::string key = prefix + std::string(field.key);
    const auto it = object.find(field.key);
    if (it == object.end()) {
      // at() relies on DefaultSection holding every key that SectionFields lists for this side; a
      // field added to the schema needs a default there as well.
      const std::string& fallback = defaults.at(std::string(field.key));
      warnings.push_back(CoreMessage{kProfileKeyDefaultedFormat, {key, fallback}});
      values[std::string(field.key)] = fallback;
      continue;
    }
    // Switches take a JSON boolean only, so the quoted text "true" is a wrong type. Inside the
    // program the value is kept as one of the two switch texts.
    if (field.type == FieldType::Switch) {
      if (!it->is_boolean()) return WrongType(key, kBoolean, *it);
      values[std::string(field.key)] = it->get<bool>() ? kSwitchOn : kSwitchOff;
      continue;
    }
    std::optional<std::string> text = ValueText(*it);
    if (!text) return WrongType(key, kText, *it);
    values[std::string(field.key)] = std::move(*text);
  }
  // Values are checked once the whole section is filled, so defaults go through the same check as
  // what the file gave.
  if (auto checked = CheckSection(kind, side, values, {kProfileKeyWhereFormat}, prefix);
      !checked.ok()) {
    return std::move(checked).error();
  }
  return values;
}

// Runs before anything else is read, as the legal keys depend on the kind. Without `expected`,
// every known kind is accepted; with it, a valid file for another terminal is refused and both
// kinds are named.
Result<TerminalKind, ProfileError> ReadKind(const Json& root,
                                            std::optional<TerminalKind> expected) {
  const std::string key(kKind);
  const auto it = root.find(kKind);
  if (it == root.end()) return Missing(key);
  if (!it->is_string()) return WrongType(key, kOnlyText, *it);
  const std::string name = it->get<std::string>();
  const std::optional<TerminalKind> kind = KindFromName(name);
  if (!kind) {
    return Error(key, CoreMessage{kProfileUnknownKindFormat, {ShownValue(name)}},
                 "kind: \"" + name + "\" is none of th, smoke, angle, level, vibration");
  }
  if (expected && *kind != *expected) {
    const std::string want(KindName(*expected));
    return Error(key, CoreMessage{kProfileOtherKindFormat, {ShownValue(name), want}},
                 "kind: the file is for \"" + name + "\", expected \"" + want + "\"");
  }
  return *kind;
}

Result<void, ProfileError> ReadFormatVersion(const Json& root) {
  const std::string key(kFormatVersion);
  const auto it = root.find(kFormatVersion);
  if (it == root.end()) return Missing(key);
  // The type check comes before get: 1.0 is a float to the parser and is refused although it
  // equals 1.
  if (!it->is_number_integer()) return WrongType(key, kInteger, *it);
  // An integer too large for int64 turns negative here and so fails the lower bound:
  // 18446744073709551615 becomes -1. The messages use dump(), which still shows the number as the
  // file has it.
  const std::int64_t version = it->get<std::int64_t>();
  if (version < kOldestProfileFormatVersion || version > kProfileFormatVersion) {
    return Error(key,
                 CoreMessage{kProfileFormatVersionFormat,
                             {it->dump(), std::to_string(kProfileFormatVersion)}},
                 "format_version: " + it->dump() + " is unknown, this program reads " +
                     std::to_string(kProfileFormatVersion));
  }
  return {};
}

// Walks the schema rather than the values, so keys come out in page order and values the schema
// does not know are dropped. Numeric settings are written as strings, which ValueText reads back
// unchanged, leading zeros included.
Json SectionJson(TerminalKind kind, RadioSide side, const FieldValues& values) {
  Json out = Json::object();
  for (const SettingField& field : SectionFields(kind, side)) {
    const auto it = values.find(field.key);
    // A field without a value is left out, not written empty; on loading it takes the page default
    // with a warning.
    if (it == values.end()) continue;
    if (field.type == FieldType::Switch) {
      out[std::string(field.key)] = it->second == kSwitchOn;
    } else {
      out[std::string(field.key)] = it->second;
    }
  }
  return out;
}

// No key is at fault when saving fails, so it stays empty; the cause goes to the user and the
// reason to the log.
ProfileError SaveError(const ExportFailure& failure) {
  return Error("", CoreMessage{kProfileSaveFailedFormat, {failure.cause}}, failure.reason);
}

}  // namespace

// Checks a profile built in memory by the same CheckSection that loading uses, but with wording
// for settings instead of a file. Sections are taken in the order LoRa, NB, and the first fault is
// returned.
Result<void, ProfileError> CheckProfile(const Profile& profile) {
  if (!profile.lora && !profile.nb) {
    return Error("", QT_TRANSLATE_NOOP("core", "配置没有 lora 或 nb 部分"),
                 "the profile holds no section");
  }
  for (RadioSide side : {RadioSide::Lora, RadioSide::Nb}) {
    const auto& section = profile.Section(side);
    if (!section) continue;
    if (!HasSide(profile.kind, side)) {
      return Error(std::string(SideName(side)),
                   QT_TRANSLATE_NOOP("core", "配置的 nb 部分不适用于此类终端"),
                   std::string(KindName(profile.kind)) + " terminals have no NB side");
    }
    const std::string prefix =
        SplitSides(profile.kind) ? std::string(SideName(side)) + "." : std::string();
    if (auto checked =
            CheckSection(profile.kind, side, *section, {kSettingsKeyWhereFormat}, prefix);
        !checked.ok()) {
      return checked;
    }
  }
  return {};
}

// Does no checking of its own; SaveProfile runs CheckProfile first. The same profile gives the
// same text, since the order of keys is fixed.
std::string ProfileToJson(const Profile& profile) {
  Json root = Json::object();
  root[std::string(kKind)] = std::string(KindName(profile.kind));
  root[std::string(kFormatVersion)] = kProfileFormatVersion;
  if (profile.name) root[std::string(kName)] = *profile.name;
  if (profile.expectedVersion) root[std::string(kExpectedVersion)] = *profile.expectedVersion;
  if (SplitSides(profile.kind)) {
    for (RadioSide side : {RadioSide::Lora, RadioSide::Nb}) {
      if (const auto& section = profile.Section(side)) {
        root[std::string(SideName(side))] = SectionJson(profile.kind, side, *section);
      }
    }
  } else if (profile.lora) {
    // Held in a variable because items() only refers to the object; called on a temporary, it
    // would leave the loop reading a destroyed one.
    const Json values = SectionJson(profile.kind, RadioSide::Lora, *profile.lora);
    for (const auto& [key, value] : values.items()) root[key] = value;
  }
  // Indents by two spaces and leaves Chinese text as UTF-8 instead of escaping it. With the
  // replace handler, invalid UTF-8 in a name becomes a replacement character, where the default
  // handler would throw.
  return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

Result<LoadedProfile, ProfileError> ProfileFromJson(std::string_view text,
                                                    std::optional<TerminalKind> expected) {
  Json root;
  try {
    root = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    return Error("", QT_TRANSLATE_NOOP("core", "配置文件不是有效的 JSON"), e.what());
  }
  // The parsed object holds each key once, so a repeat can only be found in the text itself.
  // Searching after the parse means the text is known to be valid JSON.
  if (auto repeated = FirstRepeatedKey(text)) {
    return Error(*repeated, CoreMessage{kProfileRepeatedKeyFormat, {ShownValue(*repeated)}},
                 *repeated + ": the key appears twice");
  }
  if (!root.is_object()) {
    return Error("", QT_TRANSLATE_NOOP("core", "配置文件不是有效的配置：最外层应为 JSON 对象"),
                 std::string("the top level is ") + root.type_name() + ", not an object");
  }
  const auto kind = ReadKind(root, expected);
  if (!kind.ok()) return kind.error();
  if (auto version = ReadFormatVersion(root); !version.ok()) return std::move(version).error();

  LoadedProfile loaded;
  Profile& profile = loaded.profile;
  profile.kind = kind.value();
  auto name = OptionalText(root, kName);
  if (!name.ok()) return name.error();
  profile.name = name.value();
  auto expectedVersion = OptionalText(root, kExpectedVersion);
  if (!expectedVersion.ok()) return expectedVersion.error();
  profile.expectedVersion = expectedVersion.value();

  static constexpr std::array<std::string_view, 4> kMeta = {kKind, kFormatVersion, kName,
                                                            kExpectedVersion};
  if (!SplitSides(profile.kind)) {
    // The root itself serves as the section here, so kMeta is passed along to keep its own keys
    // from being refused as unknown.
    auto values = ReadSection(profile.kind, RadioSide::Lora, root, "", kMeta, loaded.warnings);
    if (!values.ok()) return values.error();
    profile.lora = std::move(values).value();
    return loaded;
  }

  // In the split layout a setting at the top level, such as "frequency", is an unknown key: it
  // must sit inside its side's object.
  for (const auto& [key, value] : root.items()) {
    bool known = key == "lora" || key == "nb";
    for (std::string_view m : kMeta) known = known || m == key;
    if (!known) return UnknownKey(key);
  }
  for (RadioSide side : {RadioSide::Lora, RadioSide::Nb}) {
    const std::string sideName(SideName(side));
    const auto it = root.find(sideName);
    // An absent side stays empty without a warning, unlike an empty object: "nb": {} for a smoke
    // terminal fills all 3 fields with defaults and adds 3 warnings.
    if (it == root.end()) continue;
    if (!it->is_object()) {
      return WrongType(sideName, kObject, *it);
    }
    auto values = ReadSection(profile.kind, side, *it, sideName + ".", {}, loaded.warnings);
    if (!values.ok()) return values.error();
    profile.Section(side) = std::move(values).value();
  }
  if (!profile.lora && !profile.nb) {
    return Error("", QT_TRANSLATE_NOOP("core", "配置文件没有 lora 或 nb 部分"),
                 "neither a lora nor an nb section");
  }
  return loaded;
}

Result<LoadedProfile, ProfileError> LoadProfile(const std::string& path,
                                                std::optional<TerminalKind> expected) {
  // The size limit is handed to the reader, so the parser gets no text from a file that was
  // refused there.
  auto text = ReadOutsideFile(path, kMaxProfileFileBytes);
  if (!text.ok()) {
    return Error("", OutsideFileMessage(kProfileUnreadableFormat, path, text.error()),
                 text.error().reason);
  }
  return ProfileFromJson(text.value(), expected);
}

Result<void, ProfileError> SaveProfile(const std::string& path, const Profile& profile) {
  // Checking comes before any file is created, so an invalid profile leaves the disk as it was.
  if (auto checked = CheckProfile(profile); !checked.ok()) return checked;
  const std::string text = ProfileToJson(profile);
  TempFileBeside temp;
  if (auto created = temp.Create(path); !created.ok()) return SaveError(created.error());
  {
    errno = 0;
    std::ofstream out(temp.Path(), std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes what the stream still buffers, so a full disk may show up only now. The test
    // has to follow it, and Commit has to follow the test, or a cut-off file could be put in
    // place.
    out.close();
    if (!out) {
      // A stream does not always leave errno set; say what is known without a stale one.
      const int error = errno;
      return SaveError(error != 0 ? SystemExportFailure(error, "cannot write " + temp.Path())
                                  : OtherExportFailure({QT_TRANSLATE_NOOP("core", "写入失败")},
                                                       "cannot write " + temp.Path()));
    }
  }
  if (auto committed = temp.Commit(); !committed.ok()) return SaveError(committed.error());
  return {};
}

}  // namespace tarnwick

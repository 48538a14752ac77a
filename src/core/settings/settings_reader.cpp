/*
 * Turns the text of an INI file into ProgramSettings, starting from the defaults and overwriting a
 * field only when the text for it is accepted. A file is screened first, then read under a size
 * limit, then handed on as text. The parser's callback gathers the entries into a map, and only
 * afterwards is kSettingTable walked and each entry found there converted according to its type.
 * Warnings from values therefore come in the table's order, not the file's, and an unknown key is
 * never looked up. The source tells a caller why it got plain defaults.
 */
#include "settings/settings_reader.h"

#include <ini.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <utility>

#include "base/outside_file.h"
#include "settings/ini_value.h"
#include "settings/ipv4_address.h"
#include "settings/settings_texts.h"
#include "text/shown_value.h"

namespace tarnwick {
namespace {

// Folds ASCII letters only, whatever the locale: the bytes of a non-ASCII UTF-8 character lie
// above 0x7F and pass unchanged.
std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return out;
}

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Values by lower-case section and name; a key given twice keeps its last value.
using RawValues = std::map<std::pair<std::string, std::string>, std::string>;

// Called by ini_parse_string for each entry, with the map passed through `user`. The nonzero
// return tells the parser the entry was taken; zero would mark the line as an error.
int Collect(void* user, const char* section, const char* name, const char* value) {
  auto& values = *static_cast<RawValues*>(user);
  values[{Lower(section), Lower(name)}] = IniValueText(value ? value : "");
  return 1;
}

// Accepts the text only if from_chars uses up all of it: " 30 " gives 30, while "30ms" stops at
// the 'm' and is refused, as is a number beyond 64 bits. A minus sign parses, so negative numbers
// are left to the caller's range check.
std::optional<std::int64_t> WholeNumber(std::string_view text) {
  text = Trimmed(text);
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return number;
}

std::optional<bool> Switch(std::string_view text) {
  const std::string t = Lower(Trimmed(text));
  if (t == "true" || t == "1" || t == "yes" || t == "on") return true;
  if (t == "false" || t == "0" || t == "no" || t == "off") return false;
  return std::nullopt;
}

// Converts one entry at a time into read_.settings. A refused value assigns nothing, so the field
// keeps what it started with.
class Applier {
 public:
  explicit Applier(SettingsRead& read) : read_(read) {}

  void Apply(const SettingSpec& spec, const std::string& value) {
    ProgramSettings& s = read_.settings;
    switch (spec.type) {
      case SettingType::Milliseconds:
      case SettingType::Count: {
        const auto number = WholeNumber(value);
        // Both ends of the range are allowed. The comparison is made in 64 bits, before SetNumber
        // narrows the number.
        if (!number || *number < spec.lowest || *number > spec.highest) {
          Warn(spec.type == SettingType::Milliseconds ? kSettingMillisecondsFormat
                                                      : kSettingCountFormat,
               spec, value, std::to_string(spec.fallback),
               {std::to_string(spec.lowest), std::to_string(spec.highest)});
          return;
        }
        SetNumber(spec.id, *number);
        return;
      }
      case SettingType::Switch: {
        const auto on = Switch(value);
        if (!on) {
          // The table holds a switch's default as a number; anything but 0 is shown as true.
          Warn(kSettingSwitchFormat, spec, value, spec.fallback != 0 ? "true" : "false");
          return;
        }
        if (spec.id == Setting::CheckFinalResult) s.checkFinalResult = *on;
        return;
      }
      case SettingType::UpgradeGuard:
        if (const auto guard = ParseUpgradeGuard(value)) {
          s.guards.upgrade = *guard;
        } else {
          // Built without Warn, which would put the written value into the message.
          read_.warnings.push_back(CoreMessage{kSettingGuardFormat, {spec.key}});
        }
        return;
      case SettingType::TestGuard:
        if (const auto guard = ParseTestGuard(value)) {
          s.guards.test = *guard;
        } else {
          read_.warnings.push_back(CoreMessage{kSettingGuardFormat, {spec.key}});
        }
        return;
      case SettingType::Address: {
        // A blank address is no address, as when the key is absent.
        if (Trimmed(value).empty()) return;
        const auto address = ParseIpv4(value);
        if (!address) {
          Warn(kSettingAddressFormat, spec, value, Ipv4Text({0, 0, 0, 0}));
          return;
        }
        (spec.id == Setting::SmokeServer ? s.smokeServer : s.levelServer) = address;
        return;
      }
      case SettingType::Path:
        // A blank value is stored as an empty path, without a warning.
        if (spec.id == Setting::JournalFolder) s.journalFolder = std::string(Trimmed(value));
        return;
      case SettingType::Folder:
        // Written by the window, quoted where blanks at either end matter: kept as it reads.
        if (!value.empty()) s.dialogFolders[spec.id] = value;
        return;
      case SettingType::Text:
        if (spec.id == Setting::ResultsServer) s.resultsServer = std::string(Trimmed(value));
        return;
    }
  }

 private:
  // Expects a number Apply has already checked: the casts to int rely on the table's limits
  // fitting one. A numeric setting added to the table needs a case here too, or its accepted value
  // goes nowhere.
  void SetNumber(Setting id, std::int64_t number) {
    ProgramSettings& s = read_.settings;
    switch (id) {
      case Setting::LinkReplyTimeout:
        s.linkReplyTimeout = std::chrono::milliseconds(number);
        break;
      case Setting::UpgradeReplyTimeout:
        s.upgradeReplyTimeout = std::chrono::milliseconds(number);
        break;
      case Setting::JournalKeepDays:
        s.journalKeepDays = static_cast<int>(number);
        break;
      case Setting::JournalMaxFileMb:
        s.journalMaxFileMb = static_cast<int>(number);
        break;
      case Setting::RecordListMaxRows:
        s.recordListMaxRows = static_cast<int>(number);
        break;
      case Setting::NbReplyQuiet:
        s.nbReplyQuiet = std::chrono::milliseconds(number);
        break;
      default:
        break;
    }
  }

  // The arguments follow the order of the placeholders: key, value, default, then the range from
  // `more` as %4 and %5.
  void Warn(std::string_view format, const SettingSpec& spec, const std::string& value,
            std::string fallback, std::vector<std::string> more = {}) {
    // A value can be anything the file holds; the message shows a readable part of it.
    std::vector<CoreArg> args{spec.key, ShownValue(value), std::move(fallback)};
    args.insert(args.end(), more.begin(), more.end());
    read_.warnings.push_back(CoreMessage{format, std::move(args)});
  }

  SettingsRead& read_;
};

}  // namespace

SettingsRead ReadSettingsText(std::string_view text) {
  SettingsRead read;
  read.source = SettingsSource::Read;
  RawValues values;
  // The parser needs a terminated string, which a view need not be.
  const std::string whole(text);
  // A line the parser does not take is passed over; the lines after it are still read.
  (void)ini_parse_string(whole.c_str(), Collect, &values);
  Applier applier(read);
  for (const SettingSpec& spec : kSettingTable) {
    const auto it = values.find({Lower(SectionOf(spec)), Lower(NameOf(spec))});
    if (it != values.end()) applier.Apply(spec, it->second);
  }
  return read;
}

SettingsRead ReadSettingsFile(const SettingsFile& file) {
  SettingsRead read;
  if (!file.usable) {
    read.source = SettingsSource::Unusable;
    read.warnings.push_back(CoreMessage{kSettingsFileUnusableFormat, {file.path}});
    return read;
  }
  // The source is still Missing here, and no warning is added.
  if (file.path.empty() || !file.exists) return read;
  auto text = ReadOutsideFile(file.path, kMaxSettingsFileBytes);
  if (!text.ok()) {
    // The file may have changed since it was looked at, so a refusal made above can arise again
    // here.
    switch (text.error().problem) {
      case OutsideFileProblem::NotRegular:
        read.source = SettingsSource::Unusable;
        read.warnings.push_back(CoreMessage{kSettingsFileUnusableFormat, {file.path}});
        return read;
      case OutsideFileProblem::TooLarge:
        read.source = SettingsSource::Unusable;
        // Shifting by 20 turns bytes into MB: 1048576 gives 1.
        read.warnings.push_back(CoreMessage{
            kSettingsFileTooLargeFormat, {file.path, std::to_string(kMaxSettingsFileBytes >> 20)}});
        return read;
      case OutsideFileProblem::Missing:  // gone since it was found, or a link to nowhere
      case OutsideFileProblem::CannotOpen:
      case OutsideFileProblem::CannotRead:
        break;
    }
    // A file that vanished after it was found ends up here too, so it counts as Unreadable, not
    // Missing.
    read.source = SettingsSource::Unreadable;
    return read;
  }
  return ReadSettingsText(text.value());
}

SettingsRead LoadProgramSettings() {
  return ReadSettingsFile(FindSettingsFile());
}

}  // namespace tarnwick

#pragma once
// Reads the program's settings file (see setting_table.h for its keys). A key that is absent
// keeps its default; a value that does not parse, or lies outside its range, keeps the default
// too and adds a warning that names the key (guard values are never shown). Keys are matched
// without regard to case; sections and keys the program does not know are passed over.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "settings/program_settings.h"
#include "settings/settings_file.h"
#include "text/core_message.h"

namespace tarnwick {

enum class SettingsSource {
  Read,        // the file was read
  Missing,     // no file there: defaults
  Unusable,    // something other than a regular file is there: defaults and a warning
  Unreadable,  // a file that could not be opened: defaults
};

struct SettingsRead {
  ProgramSettings settings;
  std::vector<CoreMessage> warnings;
  SettingsSource source = SettingsSource::Missing;
};

// A settings file is a few hundred bytes; a larger one than this is not read at all.
inline constexpr std::size_t kMaxSettingsFileBytes = 1u << 20;

// The settings an INI text sets.
[[nodiscard]] SettingsRead ReadSettingsText(std::string_view text);

// The settings of a file; a file that is not usable is not opened.
[[nodiscard]] SettingsRead ReadSettingsFile(const SettingsFile& file);

// The settings of the file the program reads by default.
[[nodiscard]] SettingsRead LoadProgramSettings();

}  // namespace tarnwick

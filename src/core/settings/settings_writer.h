#pragma once
// Writes one setting into the program's settings file (keys: setting_table.h), the way a person
// would edit it: the key's line is replaced where it is, or added to the end of its section (the
// section added at the end of the file when it has none); every other line, comments and blank
// lines included, stays as it was. The file is replaced through a temporary file, so a reader
// never sees half of it.
#include <string>
#include <string_view>

#include "base/result.h"
#include "settings/setting_table.h"
#include "settings/settings_file.h"

namespace tarnwick {

// `text` with `spec`'s key set to `value` (written as IniValueWritten gives it). Sections and
// keys match without regard to case, as the reader matches them; a key given more than once in
// its section has each of its lines replaced.
[[nodiscard]] std::string WithSetting(std::string_view text, const SettingSpec& spec,
                                      std::string_view value);

// Whether a line `key=value` for `spec` fits the longest line the reader takes whole.
[[nodiscard]] bool SettingLineFits(const SettingSpec& spec, std::string_view value);

// Sets `setting` to `value` in `file`, creating the file (and its folder) when it is missing.
// Refused, leaving the file as it was: a file that is not usable, cannot be read or is larger
// than the reader takes, and a value too long for one line. The reason is in English, for the
// log.
[[nodiscard]] Result<void> StoreSetting(const SettingsFile& file, Setting setting,
                                        std::string_view value);

}  // namespace tarnwick

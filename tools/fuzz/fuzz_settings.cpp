// The program's settings file (INI) through its reader, for the sanitizers: warnings may quote
// the file's bytes as they are.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "settings/settings_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarnwick;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const SettingsRead read = ReadSettingsText(text);
  for (const CoreMessage& warning : read.warnings) (void)warning.Text();
  return 0;
}

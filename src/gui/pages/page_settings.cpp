/*
 * Asks core for the program's settings on each call, keeping nothing in between, and converts the
 * answer to what pages use.
 */
#include "pages/page_settings.h"

#include <string_view>

#include "settings/settings_reader.h"
#include "settings/settings_texts.h"
#include "widgets/core_text.h"

namespace tarnwick {

ProgramSettingsFile FindProgramSettings() {
  const SettingsFile file = FindSettingsFile();
  return {QString::fromStdString(file.path), file.usable};
}

QString ProgramSettingsWarning() {
  const SettingsFile file = FindSettingsFile();
  if (file.usable) return {};
  return CoreText({CoreMessage{kSettingsFileUnusableFormat, {file.path}}});
}

QStringList SettingsWarningTexts(const std::vector<CoreMessage>& warnings) {
  QStringList texts;
  for (const CoreMessage& warning : warnings) texts << CoreText({warning});
  return texts;
}

GuardValues LoadGuardValues() {
  return LoadProgramSettings().settings.guards;
}

Ipv4Address LoadServerAddress(const char* key, Ipv4Address fallback) {
  // A named copy, because address below is a reference into it and would dangle on a temporary.
  const ProgramSettings settings = LoadProgramSettings().settings;
  // Compared by text, so key must not be null; a key other than kSmokeServerKey selects the level
  // server.
  const auto& address =
      std::string_view(key) == kSmokeServerKey ? settings.smokeServer : settings.levelServer;
  return address.value_or(fallback);
}

}  // namespace tarnwick

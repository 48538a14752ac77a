#pragma once
// The values of the program's settings file, each at its default until the file says otherwise
// (see setting_table.h).
#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "protocol/guard_values.h"
#include "settings/setting_table.h"

namespace tarnwick {

using Ipv4Address = std::array<std::uint8_t, 4>;

struct ProgramSettings {
  // How long a request waits for its answer.
  std::chrono::milliseconds linkReplyTimeout{SpecOf(Setting::LinkReplyTimeout).fallback};
  // How long an upgrade block or verdict waits.
  std::chrono::milliseconds upgradeReplyTimeout{SpecOf(Setting::UpgradeReplyTimeout).fallback};
  // Whether the final reply of a serial upgrade must confirm the image.
  bool checkFinalResult = SpecOf(Setting::CheckFinalResult).fallback != 0;
  // Payloads of the enter-upgrade and test commands; never logged.
  GuardValues guards;
  // Server addresses put into the NB areas at start; none: the control shows 0.0.0.0.
  std::optional<Ipv4Address> smokeServer;
  std::optional<Ipv4Address> levelServer;
  // The journal's folder; empty: the data folder's "journal".
  std::string journalFolder;
  int journalKeepDays = static_cast<int>(SpecOf(Setting::JournalKeepDays).fallback);
  int journalMaxFileMb = static_cast<int>(SpecOf(Setting::JournalMaxFileMb).fallback);
  // The rows a record list keeps; the oldest drop beyond it.
  int recordListMaxRows = static_cast<int>(SpecOf(Setting::RecordListMaxRows).fallback);
  // The quiet that closes a plausibly whole NB reply.
  std::chrono::milliseconds nbReplyQuiet{SpecOf(Setting::NbReplyQuiet).fallback};
  // The folders the file dialogs last chose in, by their setting (SettingType::Folder); a
  // dialog without one starts in the working directory.
  std::map<Setting, std::string> dialogFolders;
  // The shared results server's libpq connection string; empty: none.
  std::string resultsServer;
};

}  // namespace tarnwick

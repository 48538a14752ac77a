#pragma once
// Every key of the program's settings file tarnwick.ini, with its type, default and range: the
// one place the window, the command line and the journal take them from.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "link/line_timing.h"

namespace tarnwick {

enum class Setting : std::size_t {
  LinkReplyTimeout,
  UpgradeReplyTimeout,
  CheckFinalResult,
  UpgradeGuard,
  TestGuard,
  SmokeServer,
  LevelServer,
  JournalFolder,
  JournalKeepDays,
  JournalMaxFileMb,
  RecordListMaxRows,
  NbReplyQuiet,
  ProfileFolder,
  UnitListFolder,
  FirmwareFolder,
  WorkbookFolder,
  LogFolder,
  ResultsServer,
};

enum class SettingType {
  Milliseconds,  // a whole number of milliseconds in [lowest, highest]
  Count,         // a whole number in [lowest, highest]
  Switch,        // true/false, 1/0, yes/no, on/off; the default is 1 for true
  UpgradeGuard,  // four hex digits; the default is the protocol's own (GuardValues)
  TestGuard,     // four capital letters; the default is the protocol's own (GuardValues)
  Address,       // an IPv4 address a.b.c.d; no default (the window shows 0.0.0.0)
  Path,          // any text; empty means the default folder
  Folder,        // where a file dialog last chose a file; written by the window, no default
  Text,          // any text, kept as it reads; empty by default
};

struct SettingSpec {
  Setting id;
  const char* key;  // "Section/name", as the file groups it and warnings name it
  SettingType type;
  std::int64_t fallback = 0;
  std::int64_t lowest = 0;
  std::int64_t highest = 0;
};

// Reply limits: long enough for a reply behind 300 ms of quiet, short enough that a silent
// terminal is noticed within minutes.
inline constexpr std::array kSettingTable{
    SettingSpec{Setting::LinkReplyTimeout, "Link/reply_timeout_ms", SettingType::Milliseconds, 3000,
                500, 600000},
    SettingSpec{Setting::UpgradeReplyTimeout, "Upgrade/reply_timeout_ms", SettingType::Milliseconds,
                10000, 500, 600000},
    SettingSpec{Setting::CheckFinalResult, "Upgrade/check_final_result", SettingType::Switch, 1},
    SettingSpec{Setting::UpgradeGuard, "guards/upgrade", SettingType::UpgradeGuard},
    SettingSpec{Setting::TestGuard, "guards/test", SettingType::TestGuard},
    SettingSpec{Setting::SmokeServer, "nb/smoke_server", SettingType::Address},
    SettingSpec{Setting::LevelServer, "nb/level_server", SettingType::Address},
    SettingSpec{Setting::JournalFolder, "Journal/folder", SettingType::Path},
    SettingSpec{Setting::JournalKeepDays, "Journal/keep_days", SettingType::Count, 30, 1, 3650},
    SettingSpec{Setting::JournalMaxFileMb, "Journal/max_file_mb", SettingType::Count, 10, 1, 1024},
    // A record list's rows stay in memory (about 0.8 MB a thousand); the journal keeps them all.
    SettingSpec{Setting::RecordListMaxRows, "Records/max_rows", SettingType::Count, 100000, 100,
                10000000},
    // 300 keeps the plain rule of 300 ms of quiet for NB replies too.
    SettingSpec{Setting::NbReplyQuiet, "Upgrade/nb_reply_quiet_ms", SettingType::Milliseconds,
                kNbReplyQuiet.count(), kShortestNbReplyQuiet.count(), kSilence.count()},
    // Each kind of file dialog starts where the user last chose a file of its kind.
    SettingSpec{Setting::ProfileFolder, "Folders/profile", SettingType::Folder},
    SettingSpec{Setting::UnitListFolder, "Folders/unit_list", SettingType::Folder},
    SettingSpec{Setting::FirmwareFolder, "Folders/firmware", SettingType::Folder},
    SettingSpec{Setting::WorkbookFolder, "Folders/workbook", SettingType::Folder},
    SettingSpec{Setting::LogFolder, "Folders/log", SettingType::Folder},
    // The shared results server as a libpq connection string; empty: the local file only. Its
    // password stays in libpq's password or service file, never here.
    SettingSpec{Setting::ResultsServer, "Results/server", SettingType::Text},
};

// The table is indexed by Setting: each entry sits at its own id.
static_assert([] {
  for (std::size_t i = 0; i < kSettingTable.size(); ++i) {
    if (static_cast<std::size_t>(kSettingTable[i].id) != i) return false;
  }
  return true;
}());

[[nodiscard]] constexpr const SettingSpec& SpecOf(Setting setting) {
  return kSettingTable[static_cast<std::size_t>(setting)];
}

// The section and the name of a key ("Link" and "reply_timeout_ms").
[[nodiscard]] constexpr std::string_view SectionOf(const SettingSpec& spec) {
  const std::string_view key = spec.key;
  return key.substr(0, key.find('/'));
}
[[nodiscard]] constexpr std::string_view NameOf(const SettingSpec& spec) {
  const std::string_view key = spec.key;
  return key.substr(key.find('/') + 1);
}

}  // namespace tarnwick

#pragma once
// The journal: everything the tool logs, the traffic on the line and every report row, one
// plain-text line each ("2026-12-16T10:18:15.123 通信 <text>"), in a daily file of a folder
// (see journal_file_name.h). A day's file that passes the size limit is continued in the next
// numbered file; files dated more than the set number of days back are removed at start and
// at each change of day. Nothing else in the folder is touched.
//
// Lines are gathered in memory and written by Flush (the window flushes once per tick), so a
// write costs the caller no disk access. A failed write never throws and never stops anything:
// the first failure is kept for TakeError, the lines wait (up to a limit) and the next flush
// tries again. After a write succeeds again, a later failure is reported anew.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "settings/setting_table.h"

namespace tarnwick {

using LocalMillis = std::chrono::local_time<std::chrono::milliseconds>;

// The wall clock in the local time zone.
[[nodiscard]] LocalMillis LocalNow();

struct JournalSettings {
  std::filesystem::path folder;
  static constexpr std::uintmax_t kMegabyte = 1'000'000;
  // Files older than this many days are removed.
  int keepDays = static_cast<int>(SpecOf(Setting::JournalKeepDays).fallback);
  // A day's file is continued in the next past this.
  std::uintmax_t maxFileBytes =
      kMegabyte * static_cast<std::uintmax_t>(SpecOf(Setting::JournalMaxFileMb).fallback);
};

struct JournalError {
  std::string what;    // the core's fixed text (translatable)
  std::string path;    // the file or folder
  std::string detail;  // the system's reason
};

class Journal {
 public:
  using Clock = std::function<LocalMillis()>;
  // Lines waiting for a disk that refuses them; past this the oldest waiting lines are dropped.
  static constexpr std::size_t kMaxPendingBytes = 1'000'000;

  explicit Journal(JournalSettings settings, Clock clock = LocalNow);
  ~Journal();
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  // One line; line breaks inside `text` become spaces.
  void Write(std::string_view source, std::string_view text);
  // Writes what is waiting. False when the disk refused it (the lines wait for the next try).
  bool Flush();

  // The failure to show, once per outage.
  [[nodiscard]] std::optional<JournalError> TakeError();

  [[nodiscard]] const JournalSettings& Settings() const { return settings_; }
  // The file the next line goes to (empty before the first line).
  [[nodiscard]] std::filesystem::path CurrentFile() const;

  // "2026-12-16T10:18:15.123".
  [[nodiscard]] static std::string IsoTime(LocalMillis time);

 private:
  void StartDay(std::chrono::year_month_day day);
  void RemoveOldFiles();
  void NextFile();
  bool OpenCurrent();
  void Fail(const char* what, const std::string& path, int error);
  void CloseFile();

  JournalSettings settings_;
  Clock clock_;
  std::optional<std::chrono::year_month_day> day_;
  int index_ = 0;
  std::FILE* file_ = nullptr;
  std::uintmax_t fileBytes_ = 0;  // in the current file, written or waiting
  std::string pending_;
  std::optional<JournalError> error_;
  bool failing_ = false;
};

}  // namespace tarnwick

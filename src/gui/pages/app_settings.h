#pragma once
// Timings and checks of the conversation with a terminal, from the program's settings file:
//   [Link]    reply_timeout_ms    how long a request waits for its answer (3000)
//   [Upgrade] reply_timeout_ms    how long an upgrade block or verdict waits (10000)
//   [Upgrade] check_final_result  whether the final reply must confirm the image (true)
// A value that does not parse, or lies outside its range, keeps the default.
#include <QString>
#include <QStringList>
#include <chrono>

class QSettings;

namespace tarnwick {

class FirmwareDialog;

inline constexpr const char* kLinkReplyTimeoutKey = "Link/reply_timeout_ms";
inline constexpr const char* kUpgradeReplyTimeoutKey = "Upgrade/reply_timeout_ms";
inline constexpr const char* kCheckFinalResultKey = "Upgrade/check_final_result";

// Accepted timeouts: long enough for a reply behind 300 ms of quiet, short enough that a
// silent terminal is noticed within minutes.
inline constexpr std::chrono::milliseconds kMinReplyTimeout{500};
inline constexpr std::chrono::milliseconds kMaxReplyTimeout{600000};

struct AppSettings {
  std::chrono::milliseconds linkReplyTimeout{3000};
  std::chrono::milliseconds upgradeReplyTimeout{10000};
  bool checkFinalResult = true;
};

// The settings in `settings`; each refused value adds a log line to `warnings` when given.
[[nodiscard]] AppSettings AppSettingsFrom(const QSettings& settings,
                                          QStringList* warnings = nullptr);

// The same, read from the program's settings file.
[[nodiscard]] AppSettings LoadAppSettings(QStringList* warnings = nullptr);

// An upgrade dialog's reply limit and final-result check, from the settings.
void ApplyUpgradeSettings(FirmwareDialog& dialog, const AppSettings& settings);

}  // namespace tarnwick

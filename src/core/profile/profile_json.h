#pragma once
// Settings files: a profile <-> pretty JSON, keys in the page's order, UTF-8.
//
//   { "kind": "th", "format_version": 1, "name": "...", "expected_version": "...",
//     "frequency": "434", "breathing_time": "32ms", ... }
//
// Smoke and liquid-level files hold their values in a "lora" and an "nb" object instead, either
// of which may be left out. Values are texts ("434", "Level7"), the on/off setting a JSON
// boolean; a number stands for its text. Reading refuses, naming the key: another kind than
// expected, a format version newer than this program's, a mistyped, unknown or out-of-range
// value. It returns the whole profile or nothing. A setting the file lacks (it was saved before
// the setting existed) takes the page's default and is named in a warning.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "profile/profile.h"
#include "profile/profile_error.h"
#include "text/core_message.h"

namespace tarnwick {

// Far above any real profile (a few kilobytes); a bigger file is not one, and is not read.
inline constexpr std::size_t kMaxProfileFileBytes = 1u << 20;

// A profile as read, with what the reader had to fill in for the user to know.
struct LoadedProfile {
  Profile profile;
  std::vector<CoreMessage> warnings;
};

// Every side the profile holds can be written: all its keys, each accepted by the encoder.
[[nodiscard]] Result<void, ProfileError> CheckProfile(const Profile& profile);

// The file's text. Does not check the values: save through SaveProfile.
[[nodiscard]] std::string ProfileToJson(const Profile& profile);

// `expected`: the kind the caller works with; nullopt takes the file's own.
[[nodiscard]] Result<LoadedProfile, ProfileError> ProfileFromJson(
    std::string_view text, std::optional<TerminalKind> expected = std::nullopt);

[[nodiscard]] Result<LoadedProfile, ProfileError> LoadProfile(
    const std::string& path, std::optional<TerminalKind> expected = std::nullopt);

// Checks the profile, then writes it through a temporary file renamed over `path`: a failed
// save leaves the old file as it was.
[[nodiscard]] Result<void, ProfileError> SaveProfile(const std::string& path,
                                                     const Profile& profile);

}  // namespace tarnwick

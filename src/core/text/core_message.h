#pragma once
// A core text with data inside (paths, numbers, keys): a format marked for translation, with
// %1..%9 where the data goes, and the data itself. The core composes the Chinese text from it;
// the window finds the format again in that text and shows it translated with the same data.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

struct CoreMessage {
  std::string_view format;
  std::vector<std::string> args;

  // The format with each %N replaced by args[N-1].
  [[nodiscard]] std::string Text() const;
};

// Which of `formats` composed `text`, and with which data. The first format that matches wins,
// so a format that is another's special case comes first.
[[nodiscard]] std::optional<CoreMessage> MatchCoreMessage(
    std::string_view text, std::span<const std::string_view> formats);

}  // namespace tarnwick

/*
 * Builds messages by nesting and turns them into Chinese text. The builders only place their
 * inputs as arguments under a data-only format, so nothing is composed until Text() runs, which
 * calls itself for each argument that is words.
 */
#include "text/core_message.h"

#include <algorithm>
#include <utility>

namespace tarnwick {

namespace {

constexpr std::string_view kDataFormat = "%1";
constexpr std::string_view kJoinFormat = "%1%2";

}  // namespace

const CoreMessage* CoreArg::Words() const {
  return words.empty() ? nullptr : &words.front();
}

bool operator==(const CoreArg& a, const CoreArg& b) {
  return a.data == b.data && a.words == b.words;
}

std::string CoreMessage::Text() const {
  std::string out;
  ForEachPiece(format, [&](std::string_view text, int n) {
    // A %N beyond the arguments adds nothing: "%1%2" with one argument gives that argument alone.
    if (n == 0) {
      out += text;
    } else if (static_cast<std::size_t>(n) <= args.size()) {
      const CoreArg& arg = args[static_cast<std::size_t>(n) - 1];
      out += arg.Words() ? arg.Words()->Text() : arg.data;
    }
  });
  // The cut comes after filling, so a line break inside an argument counts too. Without one, find
  // gives npos and min turns it into the size; erase would throw on npos.
  if (firstLine) out.erase(std::min(out.find('\n'), out.size()));
  return out;
}

CoreMessage DataMessage(std::string text) {
  return CoreMessage{kDataFormat, {std::move(text)}};
}

CoreMessage Joined(CoreMessage head, CoreMessage tail) {
  return CoreMessage{kJoinFormat, {std::move(head), std::move(tail)}};
}

CoreMessage Led(std::string lead, CoreMessage text) {
  return CoreMessage{kJoinFormat, {std::move(lead), std::move(text)}};
}

CoreMessage LogLineOf(CoreMessage message) {
  message.firstLine = true;
  return Led(">", std::move(message));
}

}  // namespace tarnwick

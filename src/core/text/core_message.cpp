#include "text/core_message.h"

namespace tarnwick {

namespace {

// The argument number of a "%N" at `at`, or 0.
int ArgAt(std::string_view format, std::size_t at) {
  if (at + 1 >= format.size() || format[at] != '%') return 0;
  const char digit = format[at + 1];
  return digit >= '1' && digit <= '9' ? digit - '0' : 0;
}

// Matches format[f..] against text[t..], filling args; tries every split, so an argument may
// hold text that also appears in the format.
bool Match(std::string_view format, std::size_t f, std::string_view text, std::size_t t,
           std::vector<std::string>& args) {
  while (f < format.size()) {
    const int n = ArgAt(format, f);
    if (n != 0) {
      for (std::size_t end = text.size() + 1; end-- > t;) {
        if (!Match(format, f + 2, text, end, args)) continue;
        if (args.size() < static_cast<std::size_t>(n)) args.resize(n);
        args[n - 1] = std::string(text.substr(t, end - t));
        return true;
      }
      return false;
    }
    if (t >= text.size() || format[f] != text[t]) return false;
    ++f;
    ++t;
  }
  return t == text.size();
}

}  // namespace

std::string CoreMessage::Text() const {
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const int n = ArgAt(format, i);
    if (n == 0) {
      out += format[i];
      continue;
    }
    if (static_cast<std::size_t>(n) <= args.size()) out += args[n - 1];
    ++i;
  }
  return out;
}

std::optional<CoreMessage> MatchCoreMessage(std::string_view text,
                                            std::span<const std::string_view> formats) {
  for (std::string_view format : formats) {
    std::vector<std::string> args;
    if (format.find('%') == std::string_view::npos) continue;
    if (Match(format, 0, text, 0, args)) return CoreMessage{format, std::move(args)};
  }
  return std::nullopt;
}

}  // namespace tarnwick

#pragma once
// A core text with data inside (paths, numbers, keys): a format marked for translation, with
// %1..%9 where the data goes, and the data itself. It travels as it is until it is shown: the
// window translates the format and fills in the data, the journal and the files keep the Chinese
// that Text() composes.
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

struct CoreMessage;

// What fills one %N: data, shown as it is whatever the language, or words of the core's own (a
// message of its own, translated in turn).
struct CoreArg {
  // Defined below CoreMessage: a constructor cleans up `words` when it throws, which needs the
  // complete type (clang insists).
  CoreArg(std::string text);
  CoreArg(std::string_view text);
  CoreArg(const char* text);
  CoreArg(CoreMessage message);

  std::string data;
  std::vector<CoreMessage> words;  // the one message when the argument is words, else empty

  // The message when the argument is words, else null.
  [[nodiscard]] const CoreMessage* Words() const;
  friend bool operator==(const CoreArg& a, const CoreArg& b);
};

// A message's format: a text in static storage (a literal, a char array or a string_view
// constant). Never made from a std::string, whose text would be gone before the message is shown.
class MessageFormat {
 public:
  constexpr MessageFormat() = default;
  template <std::size_t N>
  constexpr MessageFormat(const char (&text)[N]) : text_(text, N - 1) {}
  constexpr MessageFormat(std::string_view text) : text_(text) {}
  MessageFormat(const std::string&) = delete;
  MessageFormat(std::string&&) = delete;

  [[nodiscard]] constexpr std::string_view View() const { return text_; }
  constexpr operator std::string_view() const { return text_; }
  [[nodiscard]] constexpr bool empty() const { return text_.empty(); }
  bool operator==(const MessageFormat&) const = default;
  friend constexpr bool operator==(const MessageFormat& a, std::string_view b) {
    return a.text_ == b;
  }

 private:
  std::string_view text_;
};

struct CoreMessage {
  MessageFormat format;  // empty: no message
  std::vector<CoreArg> args = {};
  // Only the text up to its first line break (a message box's first line as a log line).
  bool firstLine = false;

  [[nodiscard]] bool empty() const { return format.empty(); }
  // The Chinese text: the format with each %N replaced by args[N-1] in one pass (data holding
  // "%2" stays as it is), words in their own Chinese.
  [[nodiscard]] std::string Text() const;
  bool operator==(const CoreMessage&) const = default;
};

inline CoreArg::CoreArg(std::string text) : data(std::move(text)) {}
inline CoreArg::CoreArg(std::string_view text) : data(text) {}
inline CoreArg::CoreArg(const char* text) : data(text) {}
inline CoreArg::CoreArg(CoreMessage message) {
  words.push_back(std::move(message));
}

// Data alone, never translated (what a terminal or the system said).
[[nodiscard]] CoreMessage DataMessage(std::string text);
// `head` directly followed by `tail`, each shown in its own words.
[[nodiscard]] CoreMessage Joined(CoreMessage head, CoreMessage tail);
// `text` with `lead` (data, such as the log's ">") before it.
[[nodiscard]] CoreMessage Led(std::string lead, CoreMessage text);
// The first line of `message` as a log line: ">" before it.
[[nodiscard]] CoreMessage LogLineOf(CoreMessage message);

// Calls `piece` with each piece of `format` in order: (text, 0) for literal text, ("", N) for
// a %N. Both the Chinese text and the window's translation are filled by it.
template <class Piece>
void ForEachPiece(std::string_view format, Piece&& piece) {
  std::size_t start = 0;
  for (std::size_t i = 0; i + 1 < format.size(); ++i) {
    const char digit = format[i + 1];
    if (format[i] != '%' || digit < '1' || digit > '9') continue;
    if (i > start) piece(format.substr(start, i - start), 0);
    piece(std::string_view(), digit - '0');
    start = i + 2;
    ++i;
  }
  if (start < format.size()) piece(format.substr(start), 0);
}

}  // namespace tarnwick

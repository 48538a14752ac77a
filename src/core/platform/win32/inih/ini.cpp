/*
 * Parses INI text in one pass and hands each name and value to the handler as soon as its line is
 * read, so pairs before a bad line have already been delivered. The current section and the last
 * name are the state carried from line to line.
 */
#include "ini.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

constexpr std::size_t kMaxLine = INI_MAX_LINE;

bool IsSpace(char c) {
  // The cast matters: isspace is undefined for negative values, which bytes from 0x80 up become
  // where char is signed.
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string Stripped(const std::string& text) {
  std::size_t first = 0;
  while (first < text.size() && IsSpace(text[first])) ++first;
  std::size_t last = text.size();
  while (last > first && IsSpace(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// Where one of `chars` is, or an inline comment (";" after a space) starts; npos for neither.
std::size_t FindCharsOrComment(const std::string& text, std::size_t from, const char* chars) {
  // A ";" at the very start is therefore text: "name=;x" gives the value ";x", while "name= ;x"
  // gives an empty one.
  bool wasSpace = false;
  for (std::size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    if (chars != nullptr && std::strchr(chars, c) != nullptr) return i;
    if (wasSpace && c == ';') return i;
    wasSpace = IsSpace(c);
  }
  return std::string::npos;
}

}  // namespace

extern "C" int ini_parse_string(const char* string, ini_handler handler, void* user) {
  std::string section;
  std::string previousName;
  int lineNumber = 0;
  int error = 0;
  const char* at = string;
  while (*at != '\0') {
    // One read of the library's buffer: up to and with the next newline, at most 199 bytes.
    std::string line;
    while (*at != '\0' && line.size() < kMaxLine - 1) {
      line += *at;
      if (*at++ == '\n') break;
    }
    // Counts reads, not newlines: a line of 250 bytes takes two numbers and shifts those after it
    // by one.
    ++lineNumber;
    if (lineNumber == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);

    // Taken before stripping, which would lose the indentation.
    const bool indented = !line.empty() && IsSpace(line[0]);
    std::string start = Stripped(line);
    if (start.empty() || start[0] == ';' || start[0] == '#') continue;
    if (!previousName.empty() && indented) {
      // A continuation of the previous value.
      if (const std::size_t end = FindCharsOrComment(start, 0, nullptr); end != std::string::npos) {
        start = Stripped(start.substr(0, end));
      }
      // A handler that returns 0 marks the line as bad, but the first error stays and reading goes
      // on.
      if (!handler(user, section.c_str(), previousName.c_str(), start.c_str()) && !error) {
        error = lineNumber;
      }
    } else if (start[0] == '[') {
      const std::size_t end = FindCharsOrComment(start, 1, "]");
      if (end != std::string::npos && start[end] == ']') {
        section = start.substr(1, end - 1);
        // An indented line right after a header is thus read as a new pair, not as a continuation.
        previousName.clear();
      } else if (!error) {
        error = lineNumber;
      }
    } else {
      const std::size_t end = FindCharsOrComment(start, 0, "=:");
      // The search may have stopped at a comment instead: "a ;b=1" ends at the ";" and is an
      // error.
      if (end != std::string::npos && (start[end] == '=' || start[end] == ':')) {
        const std::string name = Stripped(start.substr(0, end));
        std::string value = start.substr(end + 1);
        if (const std::size_t comment = FindCharsOrComment(value, 0, nullptr);
            comment != std::string::npos) {
          value.erase(comment);
        }
        value = Stripped(value);
        previousName = name;
        if (!handler(user, section.c_str(), name.c_str(), value.c_str()) && !error) {
          error = lineNumber;
        }
      } else if (!error) {
        error = lineNumber;
      }
    }
  }
  return error;
}

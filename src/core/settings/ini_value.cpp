#include "settings/ini_value.h"

#include <cstdint>

namespace tarnwick {
namespace {

int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

char Escaped(char c) {
  switch (c) {
    case 'a':
      return '\a';
    case 'b':
      return '\b';
    case 'f':
      return '\f';
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    case 'v':
      return '\v';
    default:
      return c;  // \" \' \\ \? and any other character stand for themselves
  }
}

}  // namespace

std::string IniValueText(std::string_view raw) {
  std::string out;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '"') continue;  // a quoted part keeps its blanks; the quotes go
    if (c != '\\' || i + 1 == raw.size()) {
      out += c;
      continue;
    }
    const char next = raw[++i];
    const int base = next == 'x' ? 16 : (next >= '0' && next <= '7' ? 8 : 0);
    if (base == 0) {
      out += Escaped(next);
      continue;
    }
    // \xhhhh (up to four hex digits) and \ooo (up to three octal digits): one character.
    std::size_t at = next == 'x' ? i + 1 : i;
    const std::size_t most = base == 16 ? 4 : 3;
    std::uint32_t code = 0;
    std::size_t used = 0;
    for (; used < most && at < raw.size() && DigitValue(raw[at], base) >= 0; ++used, ++at) {
      code = code * static_cast<std::uint32_t>(base) +
             static_cast<std::uint32_t>(DigitValue(raw[at], base));
    }
    if (used == 0) {
      out += next;
      continue;
    }
    AppendUtf8(out, code);
    i = at - 1;
  }
  if (out.starts_with("@@")) out.erase(0, 1);
  return out;
}

std::string IniValueWritten(std::string_view value) {
  std::string body;
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == '"' || c == ';') {
      // A ';' after a blank would start a comment; escaped, the parser passes it over.
      body += '\\';
      body += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      // Three octal digits always, so a digit after it is never taken into the escape.
      body += '\\';
      body += static_cast<char>('0' + (byte >> 6));
      body += static_cast<char>('0' + ((byte >> 3) & 7));
      body += static_cast<char>('0' + (byte & 7));
    } else {
      body += c;
    }
  }
  if (body.starts_with('@')) body.insert(0, 1, '@');
  const bool blankAtEnd = !value.empty() && (value.front() == ' ' || value.front() == '\t' ||
                                             value.back() == ' ' || value.back() == '\t');
  if (!blankAtEnd) return body;
  std::string quoted = "\"";
  quoted += body;
  quoted += '"';
  return quoted;
}

}  // namespace tarnwick

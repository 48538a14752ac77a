#include "decode/version_text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace tarnwick {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool IsAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Owns one conversion descriptor for the length of a call.
class Converter {
 public:
  Converter() : cd_(iconv_open("UTF-8", "GB18030")) {}
  ~Converter() {
    if (Ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t Get() const { return cd_; }

 private:
  iconv_t cd_;
};

// Without the converter (a system lacking the GB18030 module) the ASCII stays and every other
// byte is marked as unreadable, rather than passing bytes that are not UTF-8 to the view.
std::string AsciiOnly(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) < 0x80) {
      out += c;
    } else {
      out += kReplacement;
    }
  }
  return out;
}

}  // namespace

std::string ReplyText(std::span<const std::uint8_t> payload, std::uint8_t lengthByte,
                      std::size_t bufferSize) {
  if (bufferSize == 0) return {};
  // The terminal's length byte may claim more than its buffer holds, or more than it sent.
  const std::size_t count =
      std::min({static_cast<std::size_t>(lengthByte), bufferSize - 1, payload.size()});
  const auto bytes = payload.first(count);
  const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
  const std::string_view raw(reinterpret_cast<const char*>(bytes.data()),
                             static_cast<std::size_t>(end - bytes.begin()));
  return Gb18030ToUtf8(raw);
}

std::string Gb18030ToUtf8(std::string_view bytes) {
  if (IsAscii(bytes)) return std::string(bytes);
  Converter converter;
  if (!converter.Ok()) return AsciiOnly(bytes);

  std::string out;
  // A GB18030 character of 1 to 4 bytes becomes at most 4 UTF-8 bytes; U+FFFD takes 3 for 1.
  char buffer[256];
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  while (inLeft > 0) {
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t rc = iconv(converter.Get(), &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    if (rc != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // EILSEQ (invalid) or EINVAL (cut off at the end): mark one byte and go on after it.
    out += kReplacement;
    ++in;
    --inLeft;
    iconv(converter.Get(), nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

}  // namespace tarnwick

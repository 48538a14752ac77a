#include "decode/gb18030_decoder.h"

#include <iconv.h>

#include <cerrno>

namespace tarnwick {
namespace {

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

}  // namespace

std::string DecodeGb18030(std::string_view bytes) {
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

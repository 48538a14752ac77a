#include "upgrade/upgrade_texts.h"

#include <array>
#include <charconv>

namespace tarnwick {

namespace {

std::string Decimal(std::uint64_t value) {
  std::array<char, 24> digits{};
  auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  return std::string(digits.data(), end);
}

}  // namespace

std::string OpenFailedText(std::string_view path, std::string_view reason) {
  return CoreMessage{kOpenFailedFormat, {std::string(path), std::string(reason)}}.Text();
}

std::string ReadFailedText(std::string_view path, std::string_view reason) {
  return CoreMessage{kReadFailedFormat, {std::string(path), std::string(reason)}}.Text();
}

std::string ImageChangedText(std::string_view path, std::uint64_t sizeAtStart) {
  return CoreMessage{kImageChangedFormat, {std::string(path), Decimal(sizeAtStart)}}.Text();
}

std::string EmptyImageText(std::string_view path) {
  return CoreMessage{kEmptyImageFormat, {std::string(path)}}.Text();
}

std::string OversizeImageText(std::string_view path, std::uint64_t size) {
  return CoreMessage{kOversizeImageFormat, {Decimal(size), std::string(path)}}.Text();
}

std::string WhereText(int block, bool endPacketOut) {
  if (endPacketOut) return std::string(kEndPacketWhereText);
  return CoreMessage{kBlockWhereFormat, {Decimal(static_cast<std::uint64_t>(block))}}.Text();
}

std::string NotConfirmedText(std::optional<std::uint8_t> result) {
  if (!result) return std::string(kNotConfirmedNoResultFormat);
  constexpr char kHex[] = "0123456789ABCDEF";
  const std::string hex{kHex[*result >> 4], kHex[*result & 0xF]};
  return CoreMessage{kNotConfirmedFormat, {hex}}.Text();
}

std::string NoReplyText(std::string_view where, std::chrono::milliseconds limit) {
  const auto seconds = static_cast<std::uint64_t>((limit.count() + 999) / 1000);
  return CoreMessage{kNoReplyFormat, {std::string(where), Decimal(seconds)}}.Text();
}

std::string PortLostText(std::string_view where, int confirmed, std::uint64_t total) {
  return CoreMessage{
      kPortLostFormat,
      {std::string(where), Decimal(static_cast<std::uint64_t>(confirmed)), Decimal(total)}}
      .Text();
}

std::string FreshModeNeededText(std::string_view where) {
  return CoreMessage{kFreshModeNeededFormat, {std::string(where)}}.Text();
}

std::string LogLineOf(std::string_view text) {
  return ">" + std::string(text.substr(0, text.find('\n')));
}

std::string EarlyVerdictLogText(std::string_view verdict) {
  return CoreMessage{kEarlyVerdictLogFormat, {std::string(verdict)}}.Text();
}

std::string SizeLabelText(std::uint64_t size) {
  std::string fraction = Decimal(size % 1000);
  fraction.insert(0, 3 - fraction.size(), '0');
  return Decimal(size / 1000) + "." + fraction + " kb";
}

std::string FileNameOf(std::string_view path) {
#ifdef _WIN32
  const auto slash = path.find_last_of("/\\");
#else
  const auto slash = path.find_last_of('/');
#endif
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace tarnwick

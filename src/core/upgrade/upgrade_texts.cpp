/*
 * Builds the messages and labels of the upgrade. A message is a format constant with its
 * arguments, which are text, numbers already turned into decimal, or another message such as the
 * one from WhereText. The arguments must keep the order their format expects.
 */
#include "upgrade/upgrade_texts.h"

#include <array>
#include <charconv>

namespace tarnwick {

namespace {

std::string Decimal(std::uint64_t value) {
  // The largest 64-bit value has 20 digits, so the conversion fits. to_chars writes no terminating
  // zero, hence the explicit end.
  std::array<char, 24> digits{};
  auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  return std::string(digits.data(), end);
}

}  // namespace

CoreMessage OpenFailedText(std::string_view path, std::string_view reason) {
  return {kOpenFailedFormat, {path, reason}};
}

CoreMessage ReadFailedText(std::string_view path, std::string_view reason) {
  return {kReadFailedFormat, {path, reason}};
}

CoreMessage ImageChangedText(std::string_view path, std::uint64_t sizeAtStart) {
  return {kImageChangedFormat, {path, Decimal(sizeAtStart)}};
}

CoreMessage EmptyImageText(std::string_view path) {
  return {kEmptyImageFormat, {path}};
}

CoreMessage OversizeImageText(std::string_view path, std::uint64_t size) {
  // Size first, then path, the other way round from ImageChangedText.
  return {kOversizeImageFormat, {Decimal(size), path}};
}

CoreMessage WhereText(int block, bool endPacketOut) {
  // The block number is ignored once the end packet is out.
  if (endPacketOut) return {kEndPacketWhereText};
  return {kBlockWhereFormat, {Decimal(static_cast<std::uint64_t>(block))}};
}

CoreMessage NotConfirmedText(std::optional<std::uint8_t> result) {
  if (!result) return {kNotConfirmedNoResultFormat};
  constexpr char kHex[] = "0123456789ABCDEF";
  // One digit per half byte, keeping a leading zero: 0x0A gives "0A".
  const std::string hex{kHex[*result >> 4], kHex[*result & 0xF]};
  return {kNotConfirmedFormat, {hex}};
}

CoreMessage NoReplyText(CoreMessage where, std::chrono::milliseconds limit) {
  // Rounds up to whole seconds, so 1500 ms reads as 2 and a limit under a second never shows as 0.
  const auto seconds = static_cast<std::uint64_t>((limit.count() + 999) / 1000);
  return {kNoReplyFormat, {std::move(where), Decimal(seconds)}};
}

CoreMessage PortLostText(CoreMessage where, int confirmed, std::uint64_t total) {
  return {kPortLostFormat,
          {std::move(where), Decimal(static_cast<std::uint64_t>(confirmed)), Decimal(total)}};
}

CoreMessage FreshModeNeededText(CoreMessage where) {
  return {kFreshModeNeededFormat, {std::move(where)}};
}

CoreMessage EarlyVerdictLogText(CoreMessage verdict) {
  return {kEarlyVerdictLogFormat, {std::move(verdict)}};
}

std::string SizeLabelText(std::uint64_t size) {
  std::string fraction = Decimal(size % 1000);
  // Pads to three digits: 1024 bytes gives "1.024 kb", where the bare remainder 24 would read as
  // "1.24".
  fraction.insert(0, 3 - fraction.size(), '0');
  return Decimal(size / 1000) + "." + fraction + " kb";
}

std::string FileNameOf(std::string_view path) {
#ifdef _WIN32
  // Windows accepts both separators, so the later of the two ends the directory part.
  const auto slash = path.find_last_of("/\\");
#else
  const auto slash = path.find_last_of('/');
#endif
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace tarnwick

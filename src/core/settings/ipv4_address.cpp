/*
 * Reads and writes dotted IPv4 addresses, field by field and in decimal only.
 */
#include "settings/ipv4_address.h"

namespace tarnwick {

std::optional<Ipv4Address> ParseIpv4(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  // Some character is not blank here, so the search from the end must find one too.
  text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  Ipv4Address out{};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::size_t dot = text.find('.');
    const std::string_view part = text.substr(0, dot);
    // Only the last field may lack a dot after it: "1.2.3" fails at the third field, "1.2.3.4.5"
    // at the fourth.
    if ((dot == std::string_view::npos) != (i + 1 == out.size())) return std::nullopt;
    // Three digits keep the value at 999 or less; leading zeros pass, so "010" reads as 10.
    if (part.empty() || part.size() > 3) return std::nullopt;
    int value = 0;
    for (const char c : part) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
    }
    if (value > 255) return std::nullopt;
    out[i] = static_cast<std::uint8_t>(value);
    if (dot != std::string_view::npos) text.remove_prefix(dot + 1);
  }
  return out;
}

std::string Ipv4Text(const Ipv4Address& address) {
  return std::to_string(address[0]) + "." + std::to_string(address[1]) + "." +
         std::to_string(address[2]) + "." + std::to_string(address[3]);
}

}  // namespace tarnwick

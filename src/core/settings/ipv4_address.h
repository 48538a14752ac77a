#pragma once
// IPv4 addresses as a settings file writes them.
#include <optional>
#include <string>
#include <string_view>

#include "settings/program_settings.h"

namespace tarnwick {

// "a.b.c.d", four decimal fields of 0..255, surrounding blanks allowed; else nullopt.
[[nodiscard]] std::optional<Ipv4Address> ParseIpv4(std::string_view text);

// "a.b.c.d".
[[nodiscard]] std::string Ipv4Text(const Ipv4Address& address);

}  // namespace tarnwick

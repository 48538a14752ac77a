#pragma once
// A page's command goes out only while the port is open; with the port closed nothing is sent
// and nothing is shown, as the user has not connected a terminal yet.
#include <cstdint>
#include <optional>
#include <span>

namespace tarnwick {

void SendIfOpen(std::uint8_t type, std::uint8_t code,
                std::optional<std::span<const std::uint8_t>> payload = {});

}  // namespace tarnwick

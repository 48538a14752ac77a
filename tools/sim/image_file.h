#pragma once
// Writes a received firmware image: to a new temporary file in the target's folder first, then
// renamed over the target, so a reader never sees half an image.
#include <cstdint>
#include <span>
#include <string>

namespace tarnwick::sim {

// Empty on success, else what went wrong.
[[nodiscard]] std::string WriteImageFile(const std::string& path,
                                         std::span<const std::uint8_t> image);

}  // namespace tarnwick::sim

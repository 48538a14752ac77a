/*
 * Reduces the deviation text to one payload byte: -190 gives -10, 0xF6.
 */
#include "protocol/angle_payload.h"

#include "text/number_text.h"

namespace tarnwick {

std::uint8_t DeviationCode(std::string_view text) {
  return static_cast<std::uint8_t>(TextToInt(text) % 180);
}

}  // namespace tarnwick

/*
 * Maps a collection frequency entry to its code without refusing any: -1 also gets 0.
 */
#include "protocol/smoke_payload.h"

namespace tarnwick {

std::uint8_t CollectionFrequencyCode(int entry) {
  switch (entry) {
    case 1:
      return 3;
    case 2:
      return 5;
    default:
      return 0;
  }
}

}  // namespace tarnwick

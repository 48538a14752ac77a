#pragma once
// A unit's id: a random UUID (version 4), lower-case text as PostgreSQL prints it.
#include <string>

namespace tarnwick {

[[nodiscard]] std::string NewUnitId();

}  // namespace tarnwick

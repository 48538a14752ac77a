// Without libpq no string can be read, so none is shown: it might hold a password anywhere.
#include "results_server/connection_text.h"

namespace tarnwick {

std::string ShownConnection(const std::string&) {
  return "(unreadable connection string)";
}

bool ConnectionReadable(const std::string&) {
  return false;
}

bool ConnectionHasPassword(const std::string&) {
  return false;
}

}  // namespace tarnwick

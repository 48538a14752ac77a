/*
 * Lets libpq split a connection string into settings, then answers from those whether it is
 * readable, whether a password is set, and how to display it.
 */
#include "results_server/connection_text.h"

#include <libpq-fe.h>

#include <memory>
#include <string_view>

namespace tarnwick {
namespace {

using Options = std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)>;

Options Parse(const std::string& connection) {
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(connection.c_str(), &error);
  // libpq allocates the error text on failure and leaves the pointer null on success; PQfreemem
  // accepts both.
  PQfreemem(error);
  return Options(options, PQconninfoFree);
}

}  // namespace

std::string ShownConnection(const std::string& connection) {
  const Options options = Parse(connection);
  if (!options) return "(unreadable connection string)";
  std::string shown;
  // An entry with a null keyword ends the array; a setting the string does not give has a null
  // value and is skipped.
  for (const PQconninfoOption* o = options.get(); o->keyword; ++o) {
    if (!o->val || std::string_view(o->keyword) == "password") continue;
    if (!shown.empty()) shown += ' ';
    shown += o->keyword;
    shown += "='";
    for (const char* c = o->val; *c; ++c) {
      // Quotes and backslashes are escaped as libpq expects inside quotes: it's becomes 'it\'s'.
      if (*c == '\'' || *c == '\\') shown += '\\';
      shown += *c;
    }
    shown += '\'';
  }
  return shown;
}

bool ConnectionReadable(const std::string& connection) {
  return Parse(connection) != nullptr;
}

bool ConnectionHasPassword(const std::string& connection) {
  const Options options = Parse(connection);
  if (!options) return false;
  for (const PQconninfoOption* o = options.get(); o->keyword; ++o) {
    if (std::string_view(o->keyword) == "password" && o->val) return true;
  }
  return false;
}

}  // namespace tarnwick

#pragma once
// Why a settings file or a per-unit list was refused: a message for the user that names the
// key at fault (the key itself stays in English, as the file spells it) and the details in
// English for the log.
#include <string>

#include "text/core_message.h"

namespace tarnwick {

struct ProfileError {
  std::string key;      // "frequency", "nb.remote_port"; empty when no single key is at fault
  int line = 0;         // the per-unit list's line (the header is line 1); 0 elsewhere
  CoreMessage message;  // for the user
  std::string detail;   // for the log, in English
  friend bool operator==(const ProfileError&, const ProfileError&) = default;
};

}  // namespace tarnwick

#pragma once
// Reads a whole file that comes from outside the program (a profile, a per-unit list, the
// settings, the COM numbers). Only a regular file is read: a FIFO, a device or a folder in its
// place is refused without waiting on it (the open never blocks), and so is a file above the
// caller's size limit, before any of it is read.
#include <cstddef>
#include <optional>
#include <string>

#include "base/result.h"

namespace tarnwick {

// What stands at a path.
enum class FileNodeKind { Regular, Directory, Fifo, CharacterDevice, BlockDevice, Socket, Other };

enum class OutsideFileProblem {
  Missing,     // nothing there (or a link that leads nowhere)
  CannotOpen,  // there, but the system refused it (permissions, ...)
  NotRegular,  // something other than a regular file: `found` says what
  TooLarge,    // above `limit` bytes
  CannotRead,  // opened, but reading it failed
};

struct OutsideFileError {
  OutsideFileProblem problem = OutsideFileProblem::CannotOpen;
  FileNodeKind found = FileNodeKind::Other;  // NotRegular: what is there
  std::size_t limit = 0;                     // TooLarge: the caller's limit in bytes
  int systemError = 0;                       // errno when the system said why; 0 otherwise
  std::string reason;                        // in English, with the path, for the log
};

// The bytes of the regular file at `path` (a symbolic link is followed), at most `maxBytes`.
[[nodiscard]] Result<std::string, OutsideFileError> ReadOutsideFile(const std::string& path,
                                                                    std::size_t maxBytes);

// The kind in English words, for the log ("a FIFO", "a directory").
[[nodiscard]] const char* FileNodeName(FileNodeKind kind);

// What stands at `path`, a symbolic link followed; nullopt when nothing is there (a link that
// leads nowhere included).
[[nodiscard]] std::optional<FileNodeKind> NodeAt(const std::string& path);

}  // namespace tarnwick

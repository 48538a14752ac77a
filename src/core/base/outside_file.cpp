/*
 * Maps a node kind to a string literal with its article, which fits straight into a log sentence
 * and is never freed.
 */
#include "base/outside_file.h"

namespace tarnwick {

const char* FileNodeName(FileNodeKind kind) {
  switch (kind) {
    case FileNodeKind::Regular:
      return "a regular file";
    case FileNodeKind::Directory:
      return "a directory";
    case FileNodeKind::Fifo:
      return "a FIFO";
    case FileNodeKind::CharacterDevice:
      return "a character device";
    case FileNodeKind::BlockDevice:
      return "a block device";
    case FileNodeKind::Socket:
      return "a socket";
    case FileNodeKind::Other:
      break;
  }
  // Other, or a value outside the enumeration, ends here, so the result is never null.
  return "a special file";
}

}  // namespace tarnwick

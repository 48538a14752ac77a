/*
 * Words the refusal of an outside file as nested messages, so that each part is translated on its
 * own. OutsideFileMessage starts from the caller's text with the path and joins a reason to it
 * where the error carries more detail, using FileNodeWords for what was found.
 */
#include "text/outside_file_text.h"

#include "text/translate_noop.h"

namespace tarnwick {

CoreMessage FileNodeWords(FileNodeKind kind) {
  switch (kind) {
    case FileNodeKind::Regular:
      return {QT_TRANSLATE_NOOP("core", "普通文件")};
    case FileNodeKind::Directory:
      return {QT_TRANSLATE_NOOP("core", "文件夹")};
    case FileNodeKind::Fifo:
      return {QT_TRANSLATE_NOOP("core", "命名管道(FIFO)")};
    case FileNodeKind::CharacterDevice:
      return {QT_TRANSLATE_NOOP("core", "字符设备")};
    case FileNodeKind::BlockDevice:
      return {QT_TRANSLATE_NOOP("core", "块设备")};
    case FileNodeKind::Socket:
      return {QT_TRANSLATE_NOOP("core", "套接字")};
    case FileNodeKind::Other:
      break;
  }
  // Other, and a value outside the enumerators, ends here, so the reason is never left without a
  // noun.
  return {QT_TRANSLATE_NOOP("core", "特殊文件")};
}

CoreMessage OutsideFileMessage(MessageFormat unreadableFormat, const std::string& path,
                               const OutsideFileError& error) {
  CoreMessage head{unreadableFormat, {path}};
  switch (error.problem) {
    case OutsideFileProblem::NotRegular:
      return Joined(std::move(head), {QT_TRANSLATE_NOOP("core", "：这不是普通文件，而是%1"),
                                      {FileNodeWords(error.found)}});
    case OutsideFileProblem::TooLarge: {
      constexpr std::size_t kMegabyte = 1u << 20;
      // Only whole megabytes are given in MB, as the division would drop the rest: 1048576 reads
      // as 1 MB, while 1572864 is given in bytes.
      if (error.limit >= kMegabyte && error.limit % kMegabyte == 0) {
        return Joined(std::move(head), {QT_TRANSLATE_NOOP("core", "：文件超过 %1 MB 的上限"),
                                        {std::to_string(error.limit / kMegabyte)}});
      }
      return Joined(std::move(head), {QT_TRANSLATE_NOOP("core", "：文件超过 %1 字节的上限"),
                                      {std::to_string(error.limit)}});
    }
    // These carry no kind or limit worth adding, so the head goes out alone.
    case OutsideFileProblem::Missing:
    case OutsideFileProblem::CannotOpen:
    case OutsideFileProblem::CannotRead:
      break;
  }
  return head;
}

}  // namespace tarnwick

#pragma once
// Why an outside file was refused, in words for the user: the caller's own "cannot read" text
// with the path, followed by what was found there or the size limit it passed.
#include <string>

#include "base/outside_file.h"
#include "text/core_message.h"

namespace tarnwick {

// `unreadableFormat` has %1 for the path ("无法读取配置文件 %1"). A missing or closed file gets
// that text alone; a special file is named ("…：这不是普通文件，而是命名管道(FIFO)") and a
// file above its limit gets the limit ("…：文件超过 1 MB 的上限").
[[nodiscard]] CoreMessage OutsideFileMessage(MessageFormat unreadableFormat,
                                             const std::string& path,
                                             const OutsideFileError& error);

// What stands at a path, in words ("命名管道(FIFO)", "文件夹", ...).
[[nodiscard]] CoreMessage FileNodeWords(FileNodeKind kind);

}  // namespace tarnwick

#pragma once
// Why an export failed, in two forms: a short cause the user can act on (the folder is missing,
// the disk is full) and the whole story for the log and the message's details.
#include <string>
#include <string_view>

#include "text/core_message.h"
#include "text/translate_noop.h"

namespace tarnwick {

struct ExportFailure {
  int systemError = 0;  // errno when the system said why; 0 otherwise
  CoreMessage cause;    // short and plain, for the message box
  std::string reason;   // everything known, for the log and the details
};

// A failure the system explained: the cause is the errno in plain words.
[[nodiscard]] ExportFailure SystemExportFailure(int error, std::string reason);
// Any other failure, with its own cause.
[[nodiscard]] ExportFailure OtherExportFailure(CoreMessage cause, std::string reason);

// An errno in plain Chinese words for the ones a user meets when saving a file (missing folder,
// no permission, disk full, file too large, read-only file system); the system's own text for
// the rest.
[[nodiscard]] CoreMessage SystemErrorText(int error);

// Errors that say the file could not be written to the disk at all, as opposed to a fault in
// the data: worth reporting even when a library only noticed them on the way.
[[nodiscard]] bool IsStorageError(int error);

// What the page shows after a failed export: "导出Excel失败：<cause>" (the reason when there is
// no cause).
[[nodiscard]] CoreMessage ExportFailedMessage(const ExportFailure& failure);

inline constexpr std::string_view kExportFailedFormat =
    QT_TRANSLATE_NOOP("core", "导出Excel失败：%1");

}  // namespace tarnwick

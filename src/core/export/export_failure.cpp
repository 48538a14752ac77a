/*
 * Builds the failure values of an export and the message shown for them. An errno goes through
 * SystemErrorText to become the cause, while other failures bring their own cause and carry error
 * 0. ExportFailedMessage then puts the cause, or the reason if the cause is empty, into one
 * format.
 */
#include "export/export_failure.h"

#include <cerrno>
#include <system_error>
#include <utility>
#include "text/translate_noop.h"

namespace tarnwick {

ExportFailure SystemExportFailure(int error, std::string reason) {
  return {error, SystemErrorText(error), std::move(reason)};
}

ExportFailure OtherExportFailure(CoreMessage cause, std::string reason) {
  return {0, std::move(cause), std::move(reason)};
}

CoreMessage SystemErrorText(int error) {
  switch (error) {
    case ENOENT:
      return {QT_TRANSLATE_NOOP("core", "文件夹不存在")};
    case ENOTDIR:
      return {QT_TRANSLATE_NOOP("core", "路径中有一项不是文件夹")};
    case EACCES:
    case EPERM:
      return {QT_TRANSLATE_NOOP("core", "没有写入该文件夹的权限")};
    case ENOSPC:
#ifdef EDQUOT  // no quotas in the Windows C library
    case EDQUOT:
#endif
      return {QT_TRANSLATE_NOOP("core", "磁盘空间已满")};
    case EFBIG:
      return {QT_TRANSLATE_NOOP("core", "文件超出系统允许的大小")};
    case EROFS:
      return {QT_TRANSLATE_NOOP("core", "文件系统只读")};
    case EISDIR:
      return {QT_TRANSLATE_NOOP("core", "目标是一个文件夹")};
    case ENAMETOOLONG:
      return {QT_TRANSLATE_NOOP("core", "文件名太长")};
    case EIO:
      return {QT_TRANSLATE_NOOP("core", "磁盘读写出错")};
    default:
      // The library's text is known only at run time, so it cannot be marked for translation like
      // the literals above.
      return DataMessage(std::generic_category().message(error));
  }
}

bool IsStorageError(int error) {
  switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:
    case EROFS:
    case EIO:
    case EACCES:
      return true;
    // ENOENT, ENOTDIR, EISDIR and ENAMETOOLONG land here although SystemErrorText has words for
    // them.
    default:
      return false;
  }
}

CoreMessage ExportFailedMessage(const ExportFailure& failure) {
  return {kExportFailedFormat,
          {failure.cause.empty() ? DataMessage(failure.reason) : failure.cause}};
}

}  // namespace tarnwick

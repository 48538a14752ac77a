// The causes a user reads after a failed export: the common system errors in plain words, the
// system's own text for the rest.
#include "export/export_failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>

namespace tarnwick {
namespace {

// One errno value and the full message a user should read for it.
struct Cause {
  int error;
  const char* message;
  // GoogleTest finds this by argument-dependent lookup and names the failing row by its errno.
  friend void PrintTo(const Cause& c, std::ostream* os) { *os << "errno " << c.error; }
};

class ExportFailureTextTest : public ::testing::TestWithParam<Cause> {};

// The detail text must survive in the reason but stay out of the message, which is compared whole
// and comes from the error number.
TEST_P(ExportFailureTextTest, SystemErrorBecomesItsMessage) {
  const ExportFailure failure = SystemExportFailure(GetParam().error, "details");
  EXPECT_EQ(failure.systemError, GetParam().error);
  EXPECT_EQ(failure.reason, "details");
  EXPECT_EQ(ExportFailedMessage(failure).Text(), GetParam().message);
}

// Some errors share a message: EACCES with EPERM, and ENOSPC with EDQUOT. The EMLINK row expects
// the C library's English text, so it depends on the library and the message language.
INSTANTIATE_TEST_SUITE_P(Errors, ExportFailureTextTest,
                         ::testing::Values(Cause{ENOENT, "导出Excel失败：文件夹不存在"},
                                           Cause{ENOTDIR, "导出Excel失败：路径中有一项不是文件夹"},
                                           Cause{EACCES, "导出Excel失败：没有写入该文件夹的权限"},
                                           Cause{EPERM, "导出Excel失败：没有写入该文件夹的权限"},
                                           Cause{ENOSPC, "导出Excel失败：磁盘空间已满"},
                                           Cause{EDQUOT, "导出Excel失败：磁盘空间已满"},
                                           Cause{EFBIG, "导出Excel失败：文件超出系统允许的大小"},
                                           Cause{EROFS, "导出Excel失败：文件系统只读"},
                                           Cause{EISDIR, "导出Excel失败：目标是一个文件夹"},
                                           Cause{ENAMETOOLONG, "导出Excel失败：文件名太长"},
                                           Cause{EIO, "导出Excel失败：磁盘读写出错"},
                                           // Rare ones keep the system's own text.
                                           Cause{EMLINK, "导出Excel失败：Too many links"}));

// Without an errno the message shows the given cause, not the reason meant for details.
TEST(ExportFailureTest, OtherFailuresShowTheirOwnCause) {
  EXPECT_EQ(
      ExportFailedMessage(OtherExportFailure({"没有选择文件名"}, "no file name was chosen")).Text(),
      "导出Excel失败：没有选择文件名");
  // With an empty cause the reason takes its place, so the message still says something. A
  // systemError of 0 marks a failure that has no errno.
  const ExportFailure failure = OtherExportFailure({}, "only a reason");
  EXPECT_EQ(failure.systemError, 0);
  EXPECT_EQ(ExportFailedMessage(failure).Text(), "导出Excel失败：only a reason");
}

}  // namespace
}  // namespace tarnwick

// The words for a refused outside file: the caller's text with the path, then what stands there
// or the limit it passed.
#include "text/outside_file_text.h"

#include <gtest/gtest.h>

#include "profile/profile_texts.h"

namespace tarnwick {
namespace {

TEST(OutsideFileText, NamesWhatIsThereOrTheLimit) {
  struct Case {
    OutsideFileError error;
    const char* text;
  };
  const Case cases[] = {
      {{OutsideFileProblem::NotRegular, FileNodeKind::Fifo},
       "无法读取配置文件 /tmp/p.json：这不是普通文件，而是命名管道(FIFO)"},
      {{OutsideFileProblem::NotRegular, FileNodeKind::Directory},
       "无法读取配置文件 /tmp/p.json：这不是普通文件，而是文件夹"},
      {{OutsideFileProblem::TooLarge, FileNodeKind::Regular, 1u << 20},
       "无法读取配置文件 /tmp/p.json：文件超过 1 MB 的上限"},
      {{OutsideFileProblem::TooLarge, FileNodeKind::Regular, 1000},
       "无法读取配置文件 /tmp/p.json：文件超过 1000 字节的上限"},
      // The system's reason goes to the log; the user sees the caller's words alone.
      {{OutsideFileProblem::Missing, FileNodeKind::Other, 0, 2}, "无法读取配置文件 /tmp/p.json"},
      {{OutsideFileProblem::CannotOpen, FileNodeKind::Other, 0, 13},
       "无法读取配置文件 /tmp/p.json"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OutsideFileMessage(kProfileUnreadableFormat, "/tmp/p.json", c.error).Text(), c.text);
  }
}

}  // namespace
}  // namespace tarnwick

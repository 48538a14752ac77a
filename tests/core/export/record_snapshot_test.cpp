/*
 * Checks that a snapshot holds a rectangular table of text: the headers fix the column count, and
 * each added row is fitted to it.
 */
#include "export/record_snapshot.h"

#include <gtest/gtest.h>

#include <array>

namespace tarnwick {
namespace {

TEST(RecordSnapshot, CellsComeBackAsAddedShortRowsPaddedLongRowsCut) {
  RecordSnapshot snapshot({"设备地址", "上传时间", "状态"});
  const std::array<std::string_view, 3> full{"00012345", "2024-03-07 09:05:02:041", "报警"};
  const std::array<std::string_view, 1> shortRow{"7"};
  // The empty second cell must keep its place, or "c" would slide into column 1.
  const std::array<std::string_view, 4> longRow{"a", "", "c", "dropped"};
  snapshot.AddRow(full);
  snapshot.AddRow(shortRow);
  snapshot.AddRow(longRow);
  ASSERT_EQ(snapshot.RowCount(), 3u);
  ASSERT_EQ(snapshot.ColumnCount(), 3u);
  EXPECT_EQ(snapshot.Cell(0, 0), "00012345");
  EXPECT_EQ(snapshot.Cell(0, 2), "报警");
  EXPECT_EQ(snapshot.Cell(1, 0), "7");
  EXPECT_EQ(snapshot.Cell(1, 1), "");
  EXPECT_EQ(snapshot.Cell(1, 2), "");
  EXPECT_EQ(snapshot.Cell(2, 0), "a");
  EXPECT_EQ(snapshot.Cell(2, 1), "");
  EXPECT_EQ(snapshot.Cell(2, 2), "c");
  // Outside the table reads as empty rather than past the buffer.
  EXPECT_EQ(snapshot.Cell(3, 0), "");
  EXPECT_EQ(snapshot.Cell(0, 3), "");
}

// Headers alone do not count as a row, and a snapshot built without headers can be asked for its
// row count too.
TEST(RecordSnapshot, EmptyHasNoRows) {
  EXPECT_EQ(RecordSnapshot().RowCount(), 0u);
  EXPECT_EQ(RecordSnapshot({"a"}).RowCount(), 0u);
}

}  // namespace
}  // namespace tarnwick

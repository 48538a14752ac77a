/*
 * Stores cells end to end in one string and keeps only their end offsets, so a cell begins where
 * the one before it ends.
 */
#include "export/record_snapshot.h"

namespace tarnwick {

RecordSnapshot::RecordSnapshot(std::vector<std::string> headings, std::size_t expectedRows)
    : headings_(std::move(headings)) {
  ends_.reserve(expectedRows * headings_.size());
}

void RecordSnapshot::AddRow(std::span<const std::string_view> cells) {
  // Runs over the headings, so each row adds exactly ColumnCount() ends; Cell's index arithmetic
  // relies on that.
  for (std::size_t c = 0; c < headings_.size(); ++c) {
    if (c < cells.size()) text_.append(cells[c]);
    ends_.push_back(static_cast<std::uint32_t>(text_.size()));
  }
}

std::string_view RecordSnapshot::Cell(std::size_t row, std::size_t column) const {
  const std::size_t columns = ColumnCount();
  if (column >= columns || row >= RowCount()) return {};
  const std::size_t k = row * columns + column;
  // Cells "ab", "" and "c" give the ends 2, 2, 3: the third begins at 2 and has length 1.
  const std::size_t begin = k == 0 ? 0 : ends_[k - 1];
  return std::string_view(text_).substr(begin, ends_[k] - begin);
}

}  // namespace tarnwick

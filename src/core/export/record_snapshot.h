#pragma once
// Rows of a record list as they stood at one moment, held in one text buffer: a reader on
// another thread (the workbook export) owns its copy and shares nothing the list changes later.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

class RecordSnapshot {
 public:
  RecordSnapshot() = default;
  RecordSnapshot(std::vector<std::string> headings, std::size_t expectedRows = 0);

  // One row in display order. Missing cells stay empty; cells beyond the last heading are
  // dropped.
  void AddRow(std::span<const std::string_view> cells);

  const std::vector<std::string>& Headings() const { return headings_; }
  std::size_t ColumnCount() const { return headings_.size(); }
  std::size_t RowCount() const { return ColumnCount() == 0 ? 0 : ends_.size() / ColumnCount(); }
  // UTF-8; valid as long as the snapshot lives. Out-of-range cells read as empty.
  std::string_view Cell(std::size_t row, std::size_t column) const;

 private:
  std::vector<std::string> headings_;
  std::string text_;
  std::vector<std::uint32_t> ends_;  // end of each cell in text_, row after row
};

}  // namespace tarnwick

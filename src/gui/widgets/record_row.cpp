/*
 * Packs a row's cells into one block and finds them again by offset. The constructor sizes the
 * block, copies in each cell's text and records where it ends; Cell() takes the text between the
 * previous cell's end and its own, so no start needs storing.
 */
#include "widgets/record_row.h"

#include <algorithm>
#include <limits>

namespace tarnwick {

namespace {

constexpr std::size_t kMaxColumns = std::numeric_limits<unsigned char>::max();
constexpr std::size_t kMaxText = std::numeric_limits<std::uint16_t>::max();

// The longest prefix of `text` of at most `room` bytes that does not split a UTF-8 character.
std::string_view Fit(std::string_view text, std::size_t room) {
  if (text.size() <= room) return text;
  std::size_t n = room;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return text.substr(0, n);
}

}  // namespace

RecordRow::RecordRow(std::span<const std::string> cells, std::size_t columns, std::uint32_t words)
    : words_(words) {
  columns = std::min(columns, kMaxColumns);
  const std::size_t header = 1 + 2 * columns;
  std::size_t text = 0;
  for (std::size_t c = 0; c < columns && c < cells.size(); ++c) text += cells[c].size();
  text = std::min(text, kMaxText);
  // Left uninitialised: the loop writes the count's ends, and text bytes left over when a cell is
  // cut lie beyond the last end, where Cell() does not reach.
  data_ = std::make_unique_for_overwrite<char[]>(header + text);
  data_[0] = static_cast<char>(columns);
  std::size_t end = 0;
  // Cells "ab", "" and "c" give a 7-byte header and ends 2, 2 and 3. A missing cell repeats the
  // end before it and so reads as empty.
  for (std::size_t c = 0; c < columns; ++c) {
    if (c < cells.size()) {
      const std::string_view cell = Fit(cells[c], text - end);
      std::copy(cell.begin(), cell.end(), data_.get() + header + end);
      end += cell.size();
    }
    data_[1 + 2 * c] = static_cast<char>(end & 0xFF);
    data_[2 + 2 * c] = static_cast<char>(end >> 8);
  }
}

std::uint16_t RecordRow::End(std::size_t column) const {
  const auto low = static_cast<unsigned char>(data_[1 + 2 * column]);
  const auto high = static_cast<unsigned char>(data_[2 + 2 * column]);
  return static_cast<std::uint16_t>(low | (high << 8));
}

std::string_view RecordRow::Cell(std::size_t column) const {
  const std::size_t columns = CellCount();
  if (column >= columns) return {};
  const std::size_t begin = column == 0 ? 0 : End(column - 1);
  return {data_.get() + 1 + 2 * columns + begin, End(column) - begin};
}

}  // namespace tarnwick

#pragma once
// One row of a record list in a single allocation: the cells' end offsets followed by their
// UTF-8 text. A list keeps a hundred thousand of these, so a row costs one pointer and one small
// block instead of a vector of strings.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace tarnwick {

class RecordRow {
 public:
  // Exactly `columns` cells: missing ones stay empty, extra ones are dropped. A row holds at most
  // 65 535 bytes of text; anything beyond is cut at a character boundary. Bit N of `words` marks
  // cell N as the core's words (shown translated) rather than data.
  RecordRow(std::span<const std::string> cells, std::size_t columns, std::uint32_t words = 0);

  std::size_t CellCount() const { return data_ ? static_cast<unsigned char>(data_[0]) : 0; }
  // Empty outside the row.
  std::string_view Cell(std::size_t column) const;
  bool IsWords(std::size_t column) const { return column < 32 && ((words_ >> column) & 1U) != 0; }

 private:
  std::uint16_t End(std::size_t column) const;

  std::unique_ptr<char[]> data_;  // count byte, count little-endian 16-bit ends, text
  std::uint32_t words_ = 0;
};

}  // namespace tarnwick

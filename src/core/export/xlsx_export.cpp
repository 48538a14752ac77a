#include "export/xlsx_export.h"

#include <algorithm>

#include "export/temp_file.h"

#if __has_include(<xlsxwriter.h>)
#include <xlsxwriter.h>
#define TARNWICK_HAVE_XLSXWRITER 1
#endif

namespace tarnwick {

namespace {

#ifdef TARNWICK_HAVE_XLSXWRITER

// A cell holds at most 32767 characters; longer texts are cut at a character boundary rather
// than failing the whole export.
constexpr std::size_t kMaxCellCharacters = 32767;

std::string_view ClampCellText(std::string_view text) {
  if (text.size() <= kMaxCellCharacters) return text;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) != 0x80 && characters++ == kMaxCellCharacters) return text.substr(0, i);
  }
  return text;
}

// Workbook handle that is closed (and freed) on every path; Close() reports the outcome of
// writing the file.
class Workbook {
 public:
  Workbook(const std::string& path, bool lowMemory) {
    lxw_workbook_options options{};
    options.constant_memory = lowMemory ? LXW_TRUE : LXW_FALSE;
    book_ = workbook_new_opt(path.c_str(), &options);
  }
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;
  ~Workbook() { (void)Close(); }

  [[nodiscard]] lxw_workbook* get() const { return book_; }
  [[nodiscard]] lxw_error Close() {
    if (book_ == nullptr) return LXW_NO_ERROR;
    lxw_error error = workbook_close(book_);
    book_ = nullptr;
    return error;
  }

 private:
  lxw_workbook* book_ = nullptr;
};

std::string XlsxReason(std::string_view what, lxw_error error) {
  std::string reason(what);
  reason.append(": ").append(lxw_strerror(error));
  return reason;
}

#endif

}  // namespace

Result<void> ExportRecordRows(const std::string& targetPath, std::string_view sheetName,
                              std::span<const std::string> headings, std::size_t rowCount,
                              const CellReader& cell, const ExportOptions& options) {
#ifndef TARNWICK_HAVE_XLSXWRITER
  (void)targetPath, (void)sheetName, (void)headings, (void)rowCount, (void)cell, (void)options;
  return Failure{"built without libxlsxwriter"};
#else
  if (targetPath.empty()) return Failure{"no file name was chosen"};
  if (rowCount > 0 && !cell) return Failure{"no cell reader"};
  if (headings.size() > LXW_COL_MAX) return Failure{"too many columns for one sheet"};
  if (rowCount > LXW_ROW_MAX - 1) return Failure{"too many rows for one sheet"};

  TempFileBeside temp;
  if (Result<void> created = temp.Create(targetPath); !created.ok()) return created;

  Workbook book(temp.Path(), options.lowMemory);
  if (book.get() == nullptr) return Failure{"cannot start a workbook in " + temp.Path()};

  const std::string name(sheetName);
  if (lxw_error error = workbook_validate_sheet_name(book.get(), name.c_str());
      error != LXW_NO_ERROR) {
    return Failure{XlsxReason("sheet name \"" + name + "\"", error)};
  }
  lxw_worksheet* sheet = workbook_add_worksheet(book.get(), name.c_str());
  if (sheet == nullptr) return Failure{"cannot add sheet \"" + name + "\""};

  // One buffer for every cell: the library wants NUL-terminated text.
  std::string text;
  auto put = [&](std::size_t row, std::size_t column, std::string_view value) -> lxw_error {
    text.assign(ClampCellText(value));
    return worksheet_write_string(sheet, static_cast<lxw_row_t>(row),
                                  static_cast<lxw_col_t>(column), text.c_str(), nullptr);
  };
  for (std::size_t k = 0; k < headings.size(); ++k) {
    if (lxw_error error = put(0, k, headings[k]); error != LXW_NO_ERROR) {
      return Failure{XlsxReason("heading " + std::to_string(k + 1), error)};
    }
  }
  for (std::size_t j = 0; j < rowCount; ++j) {
    for (std::size_t k = 0; k < headings.size(); ++k) {
      if (lxw_error error = put(j + 1, k, cell(j, k)); error != LXW_NO_ERROR) {
        return Failure{XlsxReason(
            "row " + std::to_string(j + 2) + ", column " + std::to_string(k + 1), error)};
      }
    }
  }

  if (lxw_error error = book.Close(); error != LXW_NO_ERROR) {
    return Failure{XlsxReason("cannot write " + temp.Path(), error)};
  }
  return temp.Commit();
#endif
}

Result<void> ExportRecordList(const std::string& targetPath, std::string_view sheetName,
                              const RecordTable& list, const ExportOptions& options) {
  auto cell = [&list](std::size_t row, std::size_t column) -> std::string_view {
    const auto& cells = list.rows[row];
    return column < cells.size() ? std::string_view(cells[column]) : std::string_view();
  };
  return ExportRecordRows(targetPath, sheetName, list.headings, list.rows.size(), cell, options);
}

}  // namespace tarnwick

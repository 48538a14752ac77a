#include "export/xlsx_export.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <utility>

#include "export/storage_room.h"
#include "export/temp_file.h"
#include "export/workbook_check.h"

#if __has_include(<xlsxwriter.h>)
#include <xlsxwriter.h>
#include "text/translate_noop.h"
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

// Workbook handle that is freed on every path. Only Close() writes the file: a workbook given
// up on the way is freed without writing, since its file is thrown away anyway.
class Workbook {
 public:
  Workbook(const std::string& path, std::string tmpdir, bool lowMemory)
      : tmpdir_(std::move(tmpdir)) {
    lxw_workbook_options options{};
    options.constant_memory = lowMemory ? LXW_TRUE : LXW_FALSE;
    // The library's temporary parts go beside the workbook: a full system temporary folder
    // would otherwise cut them short without an error, and an empty sheet would be zipped.
    options.tmpdir = tmpdir_.data();
    book_ = workbook_new_opt(path.c_str(), &options);
  }
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;
  ~Workbook() {
    if (book_ != nullptr) lxw_workbook_free(book_);
  }

  [[nodiscard]] lxw_workbook* get() const { return book_; }
  [[nodiscard]] lxw_error Close() {
    if (book_ == nullptr) return LXW_NO_ERROR;
    lxw_error error = workbook_close(book_);
    book_ = nullptr;
    return error;
  }

 private:
  std::string tmpdir_;
  lxw_workbook* book_ = nullptr;
};

// A library error as the user's cause: when the system last failed to store data (errno set
// on the way, e.g. a full disk), that is the real cause; otherwise the library's own text.
ExportFailure LibraryFailure(const std::string& what, lxw_error error, int systemError) {
  std::string reason = what + ": " + lxw_strerror(error);
  if (IsStorageError(systemError)) {
    reason += " (" + SystemErrorText(systemError).Text() + ")";
    return SystemExportFailure(systemError, std::move(reason));
  }
  return OtherExportFailure(DataMessage(lxw_strerror(error)), std::move(reason));
}

// A finished file that fails the check was most likely cut short by a lack of room: the
// system said so while the file was written, the folder has no room left, or the process
// may not write files that large (ulimit -f). The library's temporary parts are gone by now,
// so a disk that was full may have room again; the check's own text then says as much.
ExportFailure CheckFailure(ExportFailure failure, int systemError, const std::string& folder) {
  if (!IsStorageError(systemError)) {
    if (const int shortage = StorageShortage(folder); shortage != 0) systemError = shortage;
  }
  if (!IsStorageError(systemError)) return failure;
  return SystemExportFailure(systemError,
                             failure.reason + " (" + SystemErrorText(systemError).Text() + ")");
}

#endif

}  // namespace

#ifdef TARNWICK_HAVE_XLSXWRITER
struct XlsxRowWriter::State {
  TempFileBeside temp;
  std::optional<Workbook> book;
  lxw_worksheet* sheet = nullptr;
  std::size_t columns = 0;
  std::size_t row = 0;  // the next row to write; 0 is the headings'
  // One buffer for every cell: the library wants NUL-terminated text.
  std::string text;

  lxw_error Put(std::size_t column, std::string_view value) {
    text.assign(ClampCellText(value));
    return worksheet_write_string(sheet, static_cast<lxw_row_t>(row),
                                  static_cast<lxw_col_t>(column), text.c_str(), nullptr);
  }
};
#else
struct XlsxRowWriter::State {};
#endif

XlsxRowWriter::XlsxRowWriter() = default;
XlsxRowWriter::~XlsxRowWriter() = default;

ExportResult XlsxRowWriter::Begin(const std::string& targetPath, std::string_view sheetName,
                                  std::span<const std::string> headings,
                                  const ExportOptions& options) {
  state_.reset();
#ifndef TARNWICK_HAVE_XLSXWRITER
  (void)targetPath, (void)sheetName, (void)headings, (void)options;
  return OtherExportFailure({QT_TRANSLATE_NOOP("core", "程序缺少写表格的组件(libxlsxwriter)")},
                            "built without libxlsxwriter");
#else
  if (targetPath.empty())
    return OtherExportFailure({QT_TRANSLATE_NOOP("core", "没有选择文件名")},
                              "no file name was chosen");
  if (headings.size() > LXW_COL_MAX) {
    return OtherExportFailure({QT_TRANSLATE_NOOP("core", "列数超出一个工作表的上限")},
                              "too many columns for one sheet");
  }
  auto state = std::make_unique<State>();
  if (ExportResult created = state->temp.Create(targetPath); !created.ok()) return created;

  // Whatever the system reports from here on may explain a library failure (a full disk).
  errno = 0;
  state->book.emplace(state->temp.Path(), state->temp.Folder(), options.lowMemory);
  lxw_workbook* book = state->book->get();
  if (book == nullptr) {
    return LibraryFailure("cannot start a workbook in " + state->temp.Path(),
                          LXW_ERROR_MEMORY_MALLOC_FAILED, errno);
  }
  const std::string name(sheetName);
  if (lxw_error error = workbook_validate_sheet_name(book, name.c_str()); error != LXW_NO_ERROR) {
    return LibraryFailure("sheet name \"" + name + "\"", error, 0);
  }
  state->sheet = workbook_add_worksheet(book, name.c_str());
  if (state->sheet == nullptr) {
    return LibraryFailure("cannot add sheet \"" + name + "\"", LXW_ERROR_CREATING_TMPFILE, errno);
  }
  state->columns = headings.size();
  for (std::size_t k = 0; k < headings.size(); ++k) {
    if (lxw_error error = state->Put(k, headings[k]); error != LXW_NO_ERROR) {
      return LibraryFailure("heading " + std::to_string(k + 1), error, errno);
    }
  }
  state->row = 1;
  state_ = std::move(state);
  return {};
#endif
}

ExportResult XlsxRowWriter::AddRow(const std::function<std::string_view(std::size_t)>& cell) {
#ifndef TARNWICK_HAVE_XLSXWRITER
  (void)cell;
  return OtherExportFailure({QT_TRANSLATE_NOOP("core", "内部错误")}, "no workbook was begun");
#else
  if (!state_) {
    return OtherExportFailure({QT_TRANSLATE_NOOP("core", "内部错误")}, "no workbook was begun");
  }
  if (state_->row > LXW_ROW_MAX - 1) {
    state_.reset();
    return OtherExportFailure({QT_TRANSLATE_NOOP("core", "记录数超出一个工作表的上限")},
                              "too many rows for one sheet");
  }
  for (std::size_t k = 0; k < state_->columns; ++k) {
    if (lxw_error error = state_->Put(k, cell(k)); error != LXW_NO_ERROR) {
      ExportFailure failure = LibraryFailure(
          "row " + std::to_string(state_->row + 1) + ", column " + std::to_string(k + 1), error,
          errno);
      state_.reset();
      return failure;
    }
  }
  ++state_->row;
  return {};
#endif
}

ExportResult XlsxRowWriter::Finish() {
#ifndef TARNWICK_HAVE_XLSXWRITER
  return OtherExportFailure({QT_TRANSLATE_NOOP("core", "内部错误")}, "no workbook was begun");
#else
  if (!state_) {
    return OtherExportFailure({QT_TRANSLATE_NOOP("core", "内部错误")}, "no workbook was begun");
  }
  const std::unique_ptr<State> state = std::move(state_);
  if (lxw_error error = state->book->Close(); error != LXW_NO_ERROR) {
    return LibraryFailure("cannot write " + state->temp.Path(), error, errno);
  }
  // The library does not see every failed write of its temporary parts; what reached the
  // disk is checked instead.
  const int writeError = errno;
  if (ExportResult flushed = state->temp.Flush(); !flushed.ok()) return flushed;
  if (ExportResult checked = CheckWorkbookFile(state->temp.Path()); !checked.ok()) {
    return CheckFailure(std::move(checked).error(), writeError, state->temp.Folder());
  }
  return state->temp.Commit();
#endif
}

ExportResult ExportRecordRows(const std::string& targetPath, std::string_view sheetName,
                              std::span<const std::string> headings, std::size_t rowCount,
                              const CellReader& cell, const ExportOptions& options) {
#ifdef TARNWICK_HAVE_XLSXWRITER
  if (!targetPath.empty() && rowCount > 0 && !cell)
    return OtherExportFailure({QT_TRANSLATE_NOOP("core", "内部错误")}, "no cell reader");
  // Known before anything is written: nothing is left behind.
  if (rowCount > LXW_ROW_MAX - 1) {
    return OtherExportFailure({QT_TRANSLATE_NOOP("core", "记录数超出一个工作表的上限")},
                              "too many rows for one sheet");
  }
#endif
  XlsxRowWriter writer;
  if (ExportResult begun = writer.Begin(targetPath, sheetName, headings, options); !begun.ok())
    return begun;
  for (std::size_t j = 0; j < rowCount; ++j) {
    ExportResult added = writer.AddRow([&](std::size_t k) { return cell(j, k); });
    if (!added.ok()) return added;
  }
  return writer.Finish();
}

ExportResult ExportRecordList(const std::string& targetPath, std::string_view sheetName,
                              const RecordTable& list, const ExportOptions& options) {
  auto cell = [&list](std::size_t row, std::size_t column) -> std::string_view {
    const auto& cells = list.rows[row];
    return column < cells.size() ? std::string_view(cells[column]) : std::string_view();
  };
  return ExportRecordRows(targetPath, sheetName, list.headings, list.rows.size(), cell, options);
}

}  // namespace tarnwick

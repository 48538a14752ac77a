#pragma once
// Writes a record list to an .xlsx workbook: one sheet, the headings in row 1 and the rows
// below in the order given (display order, newest report first), every cell as text so that
// an address such as 00012345 keeps its zeros.
//
// The workbook is written to a temporary file in the target's folder (the library's own
// temporary parts too, so a full system temporary folder cannot empty it), checked to be a
// complete workbook, and only then renamed over the target: a failed export leaves an
// existing workbook as it was, byte for byte, and a replaced one keeps its mode.
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "export/export_failure.h"
#include "text/translate_noop.h"

namespace tarnwick {

// What the page tells the user afterwards.
inline constexpr std::string_view kExportSucceededText =
    QT_TRANSLATE_NOOP("core", "导出Excel成功!");
inline constexpr std::string_view kDefaultSheetName = "Sheet1";

using ExportResult = Result<void, ExportFailure>;

struct RecordTable {
  std::vector<std::string> headings;           // UTF-8, one per column
  std::vector<std::vector<std::string>> rows;  // UTF-8 cells, display order
};

struct ExportOptions {
  // Rows go to disk as they are written instead of being held until the end; the strings
  // are then stored in their cells rather than in a shared table, which makes the file
  // somewhat larger.
  bool lowMemory = true;
};

// Text of one cell; only has to stay valid until the next call.
using CellReader = std::function<std::string_view(std::size_t row, std::size_t column)>;

// The same workbook written a row at a time, for rows that come from somewhere as they are read
// (a database walked row by row), so that no whole list is held. Until Finish succeeds the
// target is untouched; a writer given up on the way (a failure, or destroyed) leaves nothing.
class XlsxRowWriter {
 public:
  XlsxRowWriter();
  ~XlsxRowWriter();
  XlsxRowWriter(const XlsxRowWriter&) = delete;
  XlsxRowWriter& operator=(const XlsxRowWriter&) = delete;

  [[nodiscard]] ExportResult Begin(const std::string& targetPath, std::string_view sheetName,
                                   std::span<const std::string> headings,
                                   const ExportOptions& options = {});
  // One row: `cell` gives the text of each column in turn (valid until the next call). After a
  // failure the writer is done.
  [[nodiscard]] ExportResult AddRow(const std::function<std::string_view(std::size_t)>& cell);
  // Closes, checks and puts the workbook in place.
  [[nodiscard]] ExportResult Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Exports `rowCount` rows of headings.size() columns each. An empty target path (the save
// dialog was cancelled) fails without touching anything. The page shows a failure with
// ExportFailedMessage (the cause in plain words) and its reason as the details.
[[nodiscard]] ExportResult ExportRecordRows(const std::string& targetPath,
                                            std::string_view sheetName,
                                            std::span<const std::string> headings,
                                            std::size_t rowCount, const CellReader& cell,
                                            const ExportOptions& options = {});

// The same for a list held in memory; a row with fewer cells than headings leaves the rest
// empty, cells beyond the last heading are not exported.
[[nodiscard]] ExportResult ExportRecordList(const std::string& targetPath,
                                            std::string_view sheetName, const RecordTable& list,
                                            const ExportOptions& options = {});

}  // namespace tarnwick

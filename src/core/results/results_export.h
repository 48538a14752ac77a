#pragma once
// The production results of a time range as an .xlsx workbook, one row per unit, oldest first,
// written by the same exporter as the pages' record lists.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "export/xlsx_export.h"
#include "kind/terminal_kind.h"
#include "results/results_store.h"
#include "results/unit_record.h"

namespace tarnwick {

inline constexpr std::string_view kResultsSheetName = "产线结果";
// The columns every workbook has. "端口" is the serial port the unit was on; "写入前地址" is the
// address the unit answered from before it was written; "列表行" the per-unit list row it was
// given, empty without a list; "备注" says when a unit's stored values could not be read.
inline constexpr std::array<std::string_view, 13> kResultsHeadings = {
    "时间",     "工位",     "端口", "类型", "节点地址", "写入前地址", "固件版本",
    "配置名称", "配置校验", "结论", "原因", "列表行",   "备注"};
// After them, for each setting the units carry, what was written and what was read back, side
// by side, headed by the setting's name as its page shows it: "写入: 网络地址", "回读: 网络地址".
inline constexpr std::string_view kWrittenHeadingFormat = "写入: %1";
inline constexpr std::string_view kReadBackHeadingFormat = "回读: %1";
// "备注" of a unit whose stored values are not values this program wrote (a damaged row): its
// setting cells stay empty; the database keeps the text as it was.
inline constexpr std::string_view kWrittenUnreadableNote = "写入值无法读取";
inline constexpr std::string_view kReadBackUnreadableNote = "回读值无法读取";
inline constexpr std::string_view kBothUnreadableNote = "写入值和回读值无法读取";

// "合格" or "不合格".
[[nodiscard]] std::string_view VerdictName(Verdict verdict);

// The workbook's columns for a set of units and the cells of each. The settings' columns are
// those the units carry, in the order of the kinds' setting tables (the kind table's order,
// LoRa side before NB side, then the page's order), so the same keys always give the same
// columns; keys no table holds follow, by side and key. A key that several kinds' pages label
// differently is one column, headed by each label in kind order ("节点地址/设备地址").
class ResultsSheet {
 public:
  // Columns made from units that come one at a time: Take each, then Settle.
  ResultsSheet() = default;
  explicit ResultsSheet(std::span<const UnitRecord> units);

  // Notes the settings `unit` carries.
  void Take(const UnitRecord& unit);
  // Makes the headings from every unit taken.
  void Settle();

  [[nodiscard]] const std::vector<std::string>& Headings() const { return headings_; }
  // One unit's cells under Headings(): a setting the unit does not carry is left empty.
  [[nodiscard]] std::vector<std::string> Cells(const UnitRecord& unit) const;

 private:
  struct SettingColumn {
    RadioSide side;
    std::string key;
  };
  // Each setting the units carry, written or read back, with the kinds that carry it.
  std::map<std::pair<RadioSide, std::string>, std::set<TerminalKind>> carried_;
  std::vector<std::string> headings_;
  std::vector<SettingColumn> settings_;  // in heading order, after the fixed columns
};

[[nodiscard]] ExportResult ExportUnitRecords(const std::string& targetPath,
                                             std::span<const UnitRecord> units);

// Units handed to `row` one at a time, oldest first, until it returns false: a store's Stream
// over a range. It is walked twice, once for the columns and once for the rows.
using UnitSource = std::function<ResultsStatus(const std::function<bool(const UnitRecord&)>& row)>;
// After each row written: how many so far, and how many the first walk found.
using ResultsExportProgress = std::function<void(std::size_t written, std::size_t total)>;

// Exports what `source` gives without holding it whole; returns the number of units written.
// A failed walk fails the export with the store's message as the cause.
[[nodiscard]] Result<std::size_t, ExportFailure> ExportUnitSource(
    const std::string& targetPath, const UnitSource& source,
    const ResultsExportProgress& progress = {});

// Queries fromMs <= time < toMs and exports it; a failed query fails the export with the
// store's message as the cause.
[[nodiscard]] ExportResult ExportResultsRange(ResultsStore& store, std::int64_t fromMs,
                                              std::int64_t toMs, const std::string& targetPath);

}  // namespace tarnwick

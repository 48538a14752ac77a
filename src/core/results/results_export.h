#pragma once
// The production results of a time range as an .xlsx workbook, one row per unit, oldest first,
// written by the same exporter as the pages' record lists.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "export/xlsx_export.h"
#include "kind/terminal_kind.h"
#include "results/results_store.h"
#include "results/unit_record.h"

namespace tarnwick {

inline constexpr std::string_view kResultsSheetName = "产线结果";
// The columns every workbook has. "写入前地址" is the address the unit answered from before it
// was written; "列表行" the per-unit list row it was given, empty without a list; "备注" says
// when a unit's stored values could not be read.
inline constexpr std::array<std::string_view, 12> kResultsHeadings = {
    "时间",     "工位",     "类型", "节点地址", "写入前地址", "固件版本",
    "配置名称", "配置校验", "结论", "原因",     "列表行",     "备注"};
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
  explicit ResultsSheet(std::span<const UnitRecord> units);

  [[nodiscard]] const std::vector<std::string>& Headings() const { return headings_; }
  // One unit's cells under Headings(): a setting the unit does not carry is left empty.
  [[nodiscard]] std::vector<std::string> Cells(const UnitRecord& unit) const;

 private:
  struct SettingColumn {
    RadioSide side;
    std::string key;
  };
  std::vector<std::string> headings_;
  std::vector<SettingColumn> settings_;  // in heading order, after the fixed columns
};

[[nodiscard]] ExportResult ExportUnitRecords(const std::string& targetPath,
                                             std::span<const UnitRecord> units);

// Queries fromMs <= time < toMs and exports it; a failed query fails the export with the
// store's message as the cause.
[[nodiscard]] ExportResult ExportResultsRange(ResultsStore& store, std::int64_t fromMs,
                                              std::int64_t toMs, const std::string& targetPath);

}  // namespace tarnwick

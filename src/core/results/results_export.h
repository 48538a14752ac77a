#pragma once
// The production results of a time range as an .xlsx workbook, one row per unit, oldest first,
// written by the same exporter as the pages' record lists.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "export/xlsx_export.h"
#include "results/results_store.h"
#include "results/unit_record.h"

namespace tarnwick {

inline constexpr std::string_view kResultsSheetName = "产线结果";
// "写入前地址" is the address the unit answered from before it was written; "列表行" the
// per-unit list row it was given, empty without a list.
inline constexpr std::array<std::string_view, 13> kResultsHeadings = {
    "时间",     "工位",   "类型",   "节点地址", "写入前地址", "固件版本", "配置名称",
    "配置校验", "写入值", "读回值", "结论",     "原因",       "列表行"};

// "合格" or "不合格".
[[nodiscard]] std::string_view VerdictName(Verdict verdict);

// One unit's cells under kResultsHeadings.
[[nodiscard]] std::array<std::string, kResultsHeadings.size()> ResultCells(const UnitRecord& unit);

[[nodiscard]] ExportResult ExportUnitRecords(const std::string& targetPath,
                                             std::span<const UnitRecord> units);

// Queries fromMs <= time < toMs and exports it; a failed query fails the export with the
// store's message as the cause.
[[nodiscard]] ExportResult ExportResultsRange(ResultsStore& store, std::int64_t fromMs,
                                              std::int64_t toMs, const std::string& targetPath);

}  // namespace tarnwick

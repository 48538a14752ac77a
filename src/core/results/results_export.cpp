#include "results/results_export.h"

#include <vector>

#include "export/export_failure.h"
#include "kind/kind_table.h"
#include "results/unit_time.h"

namespace tarnwick {

std::string_view VerdictName(Verdict verdict) {
  return verdict == Verdict::Pass ? "合格" : "不合格";
}

std::array<std::string, kResultsHeadings.size()> ResultCells(const UnitRecord& unit) {
  return {IsoTimeText(unit.timeMs, unit.utcOffsetMinutes),
          unit.station,
          std::string(InfoOf(unit.kind).name),
          unit.nodeAddress,
          unit.foundNodeAddress,
          unit.firmwareVersion,
          unit.profileName,
          unit.profileHash,
          unit.writtenValues,
          unit.readValues,
          std::string(VerdictName(unit.verdict)),
          unit.reason,
          unit.unitListRow > 0 ? std::to_string(unit.unitListRow) : std::string()};
}

ExportResult ExportUnitRecords(const std::string& targetPath, std::span<const UnitRecord> units) {
  const std::vector<std::string> headings(kResultsHeadings.begin(), kResultsHeadings.end());
  // The exporter asks for the cells of a row one after another; build each row once.
  std::size_t cachedRow = units.size();
  std::array<std::string, kResultsHeadings.size()> cells;
  const CellReader cell = [&](std::size_t row, std::size_t column) -> std::string_view {
    if (row != cachedRow) {
      cells = ResultCells(units[row]);
      cachedRow = row;
    }
    return cells[column];
  };
  return ExportRecordRows(targetPath, kResultsSheetName, headings, units.size(), cell);
}

ExportResult ExportResultsRange(ResultsStore& store, std::int64_t fromMs, std::int64_t toMs,
                                const std::string& targetPath) {
  auto units = store.Query(fromMs, toMs);
  if (!units.ok()) return OtherExportFailure(units.error().message, units.error().reason);
  return ExportUnitRecords(targetPath, units.value());
}

}  // namespace tarnwick

/*
 * Writes unit records to a workbook whose setting columns depend on the units themselves, so the
 * units must be seen before the first row goes out. ResultsSheet gathers the settings in Take,
 * fixes headings and columns in Settle, and then gives the cells unit by unit. ExportUnitRecords
 * does this over records held in memory, ExportUnitSource over a source walked twice, keeping one
 * row at a time. ExportResultsRange queries the store and goes the in-memory way.
 */
#include "results/results_export.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "export/export_failure.h"
#include "kind/kind_table.h"
#include "protocol/field_name.h"
#include "protocol/field_schema.h"
#include "results/unit_time.h"
#include "results/unit_values_json.h"

namespace tarnwick {

namespace {

constexpr std::array kSides = {RadioSide::Lora, RadioSide::Nb};

using SideKey = std::pair<RadioSide, std::string>;

// The setting's name as a heading: the page's label without the colon it has beside its control.
std::string HeadingName(TerminalKind kind, RadioSide side, const std::string& key) {
  std::string name = FieldName(kind, side, key).Text();
  // back() on an empty text is undefined, hence the test; at most one ':' is removed.
  if (!name.empty() && name.back() == ':') name.pop_back();
  return name;
}

std::string Heading(std::string_view format, std::string name) {
  return CoreMessage{MessageFormat(format), {std::move(name)}}.Text();
}

std::string_view UnreadableNote(bool writtenRead, bool readBackRead) {
  if (writtenRead && readBackRead) return {};
  if (writtenRead) return kReadBackUnreadableNote;
  return readBackRead ? kWrittenUnreadableNote : kBothUnreadableNote;
}

// Null when the values could not be parsed, or the side or the key is absent. The pointer leads
// into `values`, which must outlive it.
const std::string* ValueOf(const std::optional<SideValues>& values, RadioSide side,
                           const std::string& key) {
  if (!values) return nullptr;
  const auto section = values->find(side);
  if (section == values->end()) return nullptr;
  const auto value = section->second.find(key);
  return value == section->second.end() ? nullptr : &value->second;
}

}  // namespace

std::string_view VerdictName(Verdict verdict) {
  return verdict == Verdict::Pass ? "合格" : "不合格";
}

ResultsSheet::ResultsSheet(std::span<const UnitRecord> units) {
  for (const UnitRecord& unit : units) Take(unit);
  Settle();
}

void ResultsSheet::Take(const UnitRecord& unit) {
  for (const std::string* json : {&unit.writtenValues, &unit.readValues}) {
    const std::optional<SideValues> values = ParseSideValues(*json);
    // Text that cannot be parsed adds no columns but does not stop the export; Cells notes it in
    // the unit's row.
    if (!values) continue;
    for (const auto& [side, fields] : *values) {
      for (const auto& [key, value] : fields) carried_[{side, key}].insert(unit.kind);
    }
  }
}

void ResultsSheet::Settle() {
  // Both lists are rebuilt from carried_, so Settle can run again after more units are taken.
  headings_.assign(kResultsHeadings.begin(), kResultsHeadings.end());
  settings_.clear();
  std::vector<SideKey> order;
  std::set<SideKey> placed;
  for (const TerminalKind kind : kTerminalKinds) {
    for (const RadioSide side : kSides) {
      for (const SettingField& field : SectionFields(kind, side)) {
        SideKey column{side, std::string(field.key)};
        // Kinds that share a key on the same side get one column, at the first such kind's place;
        // insert copies the key before it is moved.
        if (carried_.contains(column) && placed.insert(column).second)
          order.push_back(std::move(column));
      }
    }
  }
  for (const auto& [column, kinds] : carried_) {
    if (!placed.contains(column)) order.push_back(column);
  }

  for (auto& [side, key] : order) {
    std::string name;
    std::set<std::string> names;
    for (const TerminalKind kind : carried_[{side, key}]) {
      std::string each = HeadingName(kind, side, key);
      // A label already used is not repeated: kinds labelled A, B, A head the column "A/B".
      if (!names.insert(each).second) continue;
      if (!name.empty()) name += '/';
      name += each;
    }
    headings_.push_back(Heading(kWrittenHeadingFormat, name));
    headings_.push_back(Heading(kReadBackHeadingFormat, std::move(name)));
    // The key is moved last, since the lookups above still need it.
    settings_.push_back({side, std::move(key)});
  }
}

std::vector<std::string> ResultsSheet::Cells(const UnitRecord& unit) const {
  const std::optional<SideValues> written = ParseSideValues(unit.writtenValues);
  const std::optional<SideValues> readBack = ParseSideValues(unit.readValues);
  // The order must match kResultsHeadings, because cells meet their headings by position alone.
  std::vector<std::string> cells = {
      IsoTimeText(unit.timeMs, unit.utcOffsetMinutes),
      unit.station,
      unit.port,
      std::string(InfoOf(unit.kind).name),
      unit.nodeAddress,
      unit.foundNodeAddress,
      unit.firmwareVersion,
      unit.profileName,
      unit.profileHash,
      std::string(VerdictName(unit.verdict)),
      unit.reason,
      unit.unitListRow > 0 ? std::to_string(unit.unitListRow) : std::string(),
      std::string(UnreadableNote(written.has_value(), readBack.has_value()))};
  cells.reserve(headings_.size());
  for (const SettingColumn& column : settings_) {
    for (const std::optional<SideValues>* values : {&written, &readBack}) {
      const std::string* value = ValueOf(*values, column.side, column.key);
      cells.push_back(value ? *value : std::string());
    }
  }
  return cells;
}

ExportResult ExportUnitRecords(const std::string& targetPath, std::span<const UnitRecord> units) {
  const ResultsSheet sheet(units);
  // The exporter asks for the cells of a row one after another; build each row once.
  std::size_t cachedRow = units.size();
  std::vector<std::string> cells;
  // units.size() is no valid row, so the first request builds one. The views returned point into
  // `cells` and hold until another row is asked for.
  const CellReader cell = [&](std::size_t row, std::size_t column) -> std::string_view {
    if (row != cachedRow) {
      cells = sheet.Cells(units[row]);
      cachedRow = row;
    }
    return cells[column];
  };
  return ExportRecordRows(targetPath, kResultsSheetName, sheet.Headings(), units.size(), cell);
}

Result<std::size_t, ExportFailure> ExportUnitSource(const std::string& targetPath,
                                                    const UnitSource& source,
                                                    const ResultsExportProgress& progress) {
  ResultsSheet sheet;
  std::size_t total = 0;
  // The first walk gathers columns and the total; with no units, just the fixed headings remain.
  const ResultsStatus counted = source([&](const UnitRecord& unit) {
    sheet.Take(unit);
    ++total;
    return true;
  });
  if (!counted.ok()) return OtherExportFailure(counted.error().message, counted.error().reason);
  sheet.Settle();

  XlsxRowWriter writer;
  if (ExportResult begun = writer.Begin(targetPath, kResultsSheetName, sheet.Headings());
      !begun.ok())
    return std::move(begun).error();
  // Units recorded between the walks are written too, under the columns the first one found.
  std::size_t written = 0;
  std::optional<ExportFailure> failed;
  std::vector<std::string> cells;
  // A setting first seen in this walk has no column, so its value is left out.
  const ResultsStatus walked = source([&](const UnitRecord& unit) {
    cells = sheet.Cells(unit);
    ExportResult added = writer.AddRow([&](std::size_t column) {
      return column < cells.size() ? std::string_view(cells[column]) : std::string_view();
    });
    // Returning false merely stops the walk, so the writer's error is kept outside and looked at
    // before the walk's own status.
    if (!added.ok()) {
      failed = std::move(added).error();
      return false;
    }
    ++written;
    // The total grows with late units: if the first walk found 10, the eleventh row reports 11 of
    // 11.
    if (progress) progress(written, std::max(total, written));
    return true;
  });
  if (failed) return *failed;
  if (!walked.ok()) return OtherExportFailure(walked.error().message, walked.error().reason);
  if (ExportResult finished = writer.Finish(); !finished.ok()) return std::move(finished).error();
  return written;
}

ExportResult ExportResultsRange(ResultsStore& store, std::int64_t fromMs, std::int64_t toMs,
                                const std::string& targetPath) {
  auto units = store.Query(fromMs, toMs);
  if (!units.ok()) return OtherExportFailure(units.error().message, units.error().reason);
  return ExportUnitRecords(targetPath, units.value());
}

}  // namespace tarnwick

#pragma once
// Checks a finished workbook before it may replace a good one: a complete zip whose every
// entry reads back with the right checksum, holding the parts a spreadsheet needs, each XML
// part ending with its closing tag (a library that lost a temporary part to a full disk still
// zips what it had, with a checksum that matches the cut-off text).
#include <string>

#include "base/result.h"
#include "export/export_failure.h"

namespace tarnwick {

[[nodiscard]] Result<void, ExportFailure> CheckWorkbookFile(const std::string& path);

}  // namespace tarnwick

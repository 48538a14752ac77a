#include "widgets/record_list_columns.h"

namespace tarnwick::record_columns {

std::vector<RecordColumn> Of(TerminalKind kind) {
  std::vector<RecordColumn> columns;
  for (const ListColumn& column : InfoOf(kind).listColumns) {
    // The table's headings are string literals, so their text ends in a zero.
    columns.push_back(
        {column.heading.data(), column.width, column.uploadTime ? kWidestTime : nullptr});
  }
  return columns;
}

Qt::Alignment AlignmentOf(TerminalKind kind) {
  return InfoOf(kind).centredList ? Qt::AlignHCenter : Qt::AlignLeft;
}

}  // namespace tarnwick::record_columns

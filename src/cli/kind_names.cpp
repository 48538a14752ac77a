/*
 * Gathers the picked kinds before joining them, because the choice of separator depends on knowing
 * which one is last.
 */
#include "kind_names.h"

#include <vector>

namespace tarnwick::cli {

std::string KindNames(bool (*pick)(const KindInfo&)) {
  std::vector<const KindInfo*> kinds;
  for (const KindInfo& info : kKindTable) {
    if (pick(info)) kinds.push_back(&info);
  }
  std::string out;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    // Three kinds read "A、B 和 C", two read "A 和 B", and one gets no separator.
    if (i > 0) out += i + 1 == kinds.size() ? " 和 " : "、";
    out += kinds[i]->name;
    out += " (";
    out += kinds[i]->key;
    out += ")";
  }
  return out;
}

}  // namespace tarnwick::cli

#pragma once
// The kinds a CLI sentence speaks of, named from the kind table ("烟感 (smoke) 和采集器 (level)"),
// so that a help or refusal text follows the table when a kind is added.
#include <string>

#include "kind/kind_table.h"

namespace tarnwick::cli {

// The kinds `pick` holds, each as its Chinese name with its key, joined by "、" and a last " 和 ".
[[nodiscard]] std::string KindNames(bool (*pick)(const KindInfo&));

}  // namespace tarnwick::cli

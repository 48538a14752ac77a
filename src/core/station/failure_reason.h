#pragma once
// Why a unit failed, in words for the verdict and the record.
#include <string>
#include <string_view>
#include <vector>

#include "kind/terminal_kind.h"
#include "profile/value_compare.h"
#include "text/core_message.h"
#include "text/translate_noop.h"

namespace tarnwick {

inline constexpr std::string_view kDifferenceFormat =
    QT_TRANSLATE_NOOP("core", "%1 写入 %2，读回 %3");
inline constexpr std::string_view kDifferenceSeparator = QT_TRANSLATE_NOOP("core", "；");
inline constexpr std::string_view kVersionMismatchFormat =
    QT_TRANSLATE_NOOP("core", "版本不符：应为 %1，实为 %2");

// One differing setting by the label its page shows, with what was written and what came back:
// "网络地址: 写入 3，读回 4". Settings of the NB side are led by "NB ", since a kind's two
// sides share labels. The key stays in the values' JSON, not here.
[[nodiscard]] CoreMessage DifferenceMessage(TerminalKind kind, const FieldDifference& difference);
// Each differing setting so, separated by "；".
[[nodiscard]] CoreMessage DifferencesReason(TerminalKind kind,
                                            const std::vector<FieldDifference>& differences);

// "版本不符：应为 V1.3，实为 V1.2".
[[nodiscard]] CoreMessage VersionMismatchReason(std::string_view expected, std::string_view actual);

}  // namespace tarnwick

#pragma once
// The ports of the several-ports station as the technician types them: COM names or bare
// numbers, and ranges of either, separated by commas or spaces ("COM100-COM103, COM7"). At
// most kMaxStationPorts, none twice, each a COM number there can be.
#include <QString>
#include <QtGlobal>
#include <vector>

#include "base/result.h"

namespace tarnwick {

inline constexpr int kMaxStationPorts = 16;

inline constexpr char kNoPortsText[] = QT_TRANSLATE_NOOP("tarnwick::PortChoice", "请输入端口");
inline constexpr char kBadPortText[] =
    QT_TRANSLATE_NOOP("tarnwick::PortChoice", "无法识别的端口:%1");
inline constexpr char kTooManyPortsText[] =
    QT_TRANSLATE_NOOP("tarnwick::PortChoice", "端口不能超过 %1 个");
inline constexpr char kPortTwiceText[] = QT_TRANSLATE_NOOP("tarnwick::PortChoice", "端口重复:%1");

// The COM numbers in the order given, or why the text is refused (in the interface language).
[[nodiscard]] Result<std::vector<int>, QString> ParsePortChoice(const QString& text);

// "COM100-COM103, COM7": the numbers as the field shows them, runs joined.
[[nodiscard]] QString PortChoiceText(const std::vector<int>& ports);

}  // namespace tarnwick

#pragma once
// One message as the traffic monitor shows it: when, which way, its bytes and their meaning.
#include <QString>

#include "monitor/traffic_describer.h"

namespace tarnwick {

struct TrafficLine {
  QString time;  // "hh:mm:ss.zzz"
  TrafficDirection direction = TrafficDirection::ToTerminal;
  TrafficKind kind = TrafficKind::Error;
  QString hex;
  QString words;  // as the journal keeps them, in Chinese
  QString shown;  // in the interface language; the words themselves when empty
};

// The words as the monitor shows them.
[[nodiscard]] QString ShownWords(const TrafficLine& line);

// "发" or "收".
[[nodiscard]] QString DirectionText(TrafficDirection direction);

// "10:18:15.123 发 5E FF ...  温度 读版本，校验正确": one line of copied text.
[[nodiscard]] QString TrafficLineText(const TrafficLine& line);

// Which lines a filter of the monitor lets through.
enum class TrafficFilter { All, Reports, Replies, Upgrade, Errors };
[[nodiscard]] bool Passes(TrafficFilter filter, TrafficKind kind);

}  // namespace tarnwick

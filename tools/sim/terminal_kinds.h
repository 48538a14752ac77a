#pragma once
// One factory per kind of terminal; each lives in its own file.
#include <memory>

#include "sim/terminal.h"

namespace tarnwick::sim {

std::unique_ptr<Terminal> MakeThTerminal(const TerminalSettings& settings);
std::unique_ptr<Terminal> MakeSmokeTerminal(const TerminalSettings& settings);
std::unique_ptr<Terminal> MakeAngleTerminal(const TerminalSettings& settings);
std::unique_ptr<Terminal> MakeLevelTerminal(const TerminalSettings& settings);
std::unique_ptr<Terminal> MakeVibrationTerminal(const TerminalSettings& settings);

}  // namespace tarnwick::sim

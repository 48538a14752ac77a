#pragma once
// The program's title: the main window's caption, and the title of every message box the
// program shows (the exit question alone keeps a title of its own).
namespace tarnwick {

inline constexpr char kProgramTitle[] = "传感器配置工具---------Korvessa v1.7";

}  // namespace tarnwick

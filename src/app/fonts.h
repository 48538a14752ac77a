#pragma once
// Fonts of the tool. The log is written in "楷体", which here resolves to the installed Kai
// face; everything else uses a CJK sans face so Chinese text never shows as boxes.
#include <QFont>

namespace tarnwick {

inline constexpr char kLogFamily[] = "楷体";
inline constexpr int kLogPointSize = 15;

// Maps "楷体" to the Kai faces we ship with and sets the application's UI font.
void InstallFonts();
QFont LogFont();

}  // namespace tarnwick

#pragma once
// The tool's own pictures, drawn in code so they stay sharp and need no image files.
#include <QIcon>

namespace tarnwick::icons {

inline constexpr int kCanvas = 40;  // the toolbar's image list holds 40 x 40 pictures

// Toolbar pictures by resource number: 131 serial, 142 log, 135 temperature, 134 smoke,
// 141 angle, 145 collector, 147 vibration, 133 help, 132 exit. Null for any other number.
QIcon Toolbar(int resource);
// The program's own icon (frame icon, help page).
QIcon Program();

}  // namespace tarnwick::icons

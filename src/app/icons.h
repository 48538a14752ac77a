#pragma once
// The tool's own pictures, drawn in code so they stay sharp and need no image files.
#include <QIcon>

#include "kind/terminal_kind.h"

namespace tarnwick::icons {

inline constexpr int kCanvas = 40;  // the toolbar's image list holds 40 x 40 pictures

// The toolbar's pictures, one per command; the kinds' commands show their kind's picture.
enum class ToolbarPicture { Serial, Log, Monitor, Help, Exit };
QIcon Toolbar(ToolbarPicture picture);
QIcon Toolbar(TerminalKind kind);
// The program's own icon (frame icon, help page).
QIcon Program();

}  // namespace tarnwick::icons

#pragma once
// The question asked before the tool closes.
#include <QtGlobal>  // QT_TRANSLATE_NOOP
#include <functional>
#include <memory>

class QMessageBox;
class QWidget;

namespace tarnwick {

inline constexpr char kExitTitle[] =
    QT_TRANSLATE_NOOP("tarnwick::ExitQuestion", "传感器终端配置工具!");
inline constexpr char kExitText[] =
    QT_TRANSLATE_NOOP("tarnwick::ExitQuestion", "此项操作将退出配置工具，您是否继续？");

// Answers true for Yes. The frame asks through one of these, so tests can answer for the user.
using ExitQuestion = std::function<bool(QWidget* parent)>;

// The Yes/No box with the tool's title and text, not yet shown.
std::unique_ptr<QMessageBox> MakeExitQuestionBox(QWidget* parent);
// Shows that box modally.
bool AskExit(QWidget* parent);

}  // namespace tarnwick

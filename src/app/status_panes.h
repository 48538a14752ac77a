#pragma once
// The five panes of the main frame's status bar: message ("就绪", the toolbar prompts, or the
// latest error in red until the next action or a newer state clears it), CAP, the status pane,
// NUM and SCRL.
#include <QStatusBar>
#include <QtGlobal>  // QT_TRANSLATE_NOOP

class QLabel;

namespace tarnwick {

class MessageArea;

class StatusPanes : public QStatusBar {
  Q_OBJECT
 public:
  static constexpr char kIdleText[] = QT_TRANSLATE_NOOP("tarnwick::StatusPanes", "就绪");
  // Also sets the status pane's width, as the indicator string does.
  static constexpr char kStatusPaneText[] =
      QT_TRANSLATE_NOOP("tarnwick::StatusPanes", "状态指示        ");

  explicit StatusPanes(QWidget* parent = nullptr);

  void SetStatus(const QString& text);
  QString Status() const;
  // Texts of the five panes, left to right.
  QStringList PaneTexts() const;

  void ShowError(const QString& text);
  void ClearError();
  MessageArea* Errors() const { return message_; }

 private:
  MessageArea* message_;
  QLabel* caps_;
  QLabel* status_;
  QLabel* num_;
  QLabel* scroll_;
};

}  // namespace tarnwick

#pragma once
// The main frame's text toolbar: 14 entries (nine commands and five separators), each command
// a 48 x 67 button with its caption under a 32 x 32 picture.
#include <QToolBar>

namespace tarnwick {

class TextToolBar : public QToolBar {
  Q_OBJECT
 public:
  explicit TextToolBar(QWidget* parent = nullptr);

  // The action of a command id; nullptr for an id the toolbar does not carry.
  QAction* Command(int id) const;
  // A page's command is disabled while that page is on show; the others stay enabled.
  void SetShownPage(int page);

 signals:
  void commandTriggered(int id);
};

}  // namespace tarnwick

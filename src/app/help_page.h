#pragma once
// "关于 Tarnwick": the program's icon and the maker's company information. Only its close box
// closes it; Enter and Escape are swallowed.
#include <QDialog>
#include <QtGlobal>  // QT_TRANSLATE_NOOP

namespace tarnwick {

class HelpPage : public QDialog {
  Q_OBJECT
 public:
  static constexpr char kCaption[] = QT_TRANSLATE_NOOP("tarnwick::HelpPage", "关于 Tarnwick");

  explicit HelpPage(QWidget* parent = nullptr);

  QStringList InfoLines() const;
};

}  // namespace tarnwick

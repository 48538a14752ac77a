#pragma once
// "关于 Tarnwick": the program's icon and the maker's company information. Only its close box
// closes it; Enter and Escape are swallowed.
#include <QDialog>

class CDialog_Help : public QDialog {
  Q_OBJECT
 public:
  static constexpr char kCaption[] = "关于 Tarnwick";

  explicit CDialog_Help(QWidget* parent = nullptr);

  QStringList InfoLines() const;
};

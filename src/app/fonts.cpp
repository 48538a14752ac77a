/*
 * Sets up substitutes for the log's Kai family and the application's own font, so it needs the
 * QApplication to exist.
 */
#include "fonts.h"

#include <QApplication>
#include <QStringList>

namespace tarnwick {

void InstallFonts() {
  const QStringList kai = {"AR PL UKai CN", "AR PL UKai TW", "AR PL KaitiM GB", "KaiTi"};
  QFont::insertSubstitutions(QString::fromUtf8(kLogFamily), kai);
  QFont::insertSubstitutions("KaiTi", kai);

  QFont ui = QApplication::font();
  ui.setFamilies({"Noto Sans CJK SC", "Noto Sans CJK", "WenQuanYi Micro Hei"});
  ui.setPointSize(9);
  QApplication::setFont(ui);
}

QFont LogFont() {
  // Only the family name is asked for; the substitutions supply an installed face.
  QFont font(QString::fromUtf8(kLogFamily));
  font.setPointSize(kLogPointSize);
  font.setBold(false);
  return font;
}

}  // namespace tarnwick

/*
 * Builds a fixed-size dialog with the program's icon on the left and one label per entry of a
 * static text table on the right. The constructor and InfoLines both go through InfoLine, so the
 * labels and the returned list hold the same translated texts.
 */
#include "help_page.h"

#include <QGridLayout>
#include <QLabel>
#include <iterator>

#include "icons.h"
#include "widgets/key_swallower.h"

namespace tarnwick {

namespace {

// Two versions that are easily taken for one another: v1.7 in the title is the terminal
// family's, and the program has its own (what --version prints).
constexpr const char* kInfo[] = {
    QT_TRANSLATE_NOOP("tarnwick::HelpPage", "Korvessa 传感科技有限公司"),
    QT_TRANSLATE_NOOP("tarnwick::HelpPage", "传感器配置工具 v1.7 (终端系列的版本)"),
    QT_TRANSLATE_NOOP("tarnwick::HelpPage", "Tarnwick 程序版本 %1"),
    QT_TRANSLATE_NOOP("tarnwick::HelpPage", "技术支持: support@korvessa.example"),
    QT_TRANSLATE_NOOP("tarnwick::HelpPage", "版权所有 (C) Korvessa 保留所有权利"),
};
// Index into kInfo of the entry holding %1; it has to move with that entry when lines are added or
// reordered.
constexpr int kProgramVersionLine = 2;

// Translates at call time, so a translator must be installed before the page is built. Only the
// version line goes through arg(), since the others have no placeholder to fill.
QString InfoLine(int i) {
  const QString line = HelpPage::tr(kInfo[i]);
  return i == kProgramVersionLine ? line.arg(QStringLiteral(TARNWICK_VERSION)) : line;
}

}  // namespace

HelpPage::HelpPage(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr(kCaption));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::CustomizeWindowHint);

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(20, 20, 24, 20);
  layout->setHorizontalSpacing(16);
  auto* icon = new QLabel(this);
  icon->setObjectName("programIcon");
  icon->setPixmap(icons::Program().pixmap(32, 32));
  layout->addWidget(icon, 0, 0, Qt::AlignTop);
  for (int i = 0; i < static_cast<int>(std::size(kInfo)); ++i) {
    auto* line = new QLabel(InfoLine(i), this);
    line->setObjectName(QString("info%1").arg(i));
    layout->addWidget(line, i, 1);
  }
  // Taken after every label is in the layout, so the hint covers the longest translated line.
  setFixedSize(sizeHint());
  KeySwallower::InstallOn(this);
}

QStringList HelpPage::InfoLines() const {
  QStringList lines;
  for (int i = 0; i < static_cast<int>(std::size(kInfo)); ++i) lines << InfoLine(i);
  return lines;
}

}  // namespace tarnwick

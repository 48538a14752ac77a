#include "help_page.h"

#include <QGridLayout>
#include <QLabel>

#include "icons.h"
#include "widgets/key_swallower.h"

namespace tarnwick {

namespace {

constexpr const char* kInfo[] = {
    QT_TRANSLATE_NOOP("tarnwick::HelpPage", "Korvessa 传感科技有限公司"),
    QT_TRANSLATE_NOOP("tarnwick::HelpPage", "传感器配置工具 v1.7 (Tarnwick)"),
    QT_TRANSLATE_NOOP("tarnwick::HelpPage", "技术支持: support@korvessa.example"),
    QT_TRANSLATE_NOOP("tarnwick::HelpPage", "版权所有 (C) Korvessa 保留所有权利"),
};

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
  for (int i = 0; i < 4; ++i) {
    auto* line = new QLabel(tr(kInfo[i]), this);
    line->setObjectName(QString("info%1").arg(i));
    layout->addWidget(line, i, 1);
  }
  setFixedSize(sizeHint());
  KeySwallower::InstallOn(this);
}

QStringList HelpPage::InfoLines() const {
  QStringList lines;
  for (const char* line : kInfo) lines << tr(line);
  return lines;
}

}  // namespace tarnwick

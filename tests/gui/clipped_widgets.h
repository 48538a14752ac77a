#pragma once
// The layout check shared by the Chinese and English layout tests: which labels, buttons and
// fields of a window cannot show their text whole, or lie outside it.
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace tarnwick::testing {

// Widgets whose text must not be cut: the room they have against what their text needs.
inline QString Clipped(const QWidget& page) {
  QStringList out;
  for (QWidget* w : page.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&page)) continue;
    int needed = 0;
    QString what;
    if (auto* label = qobject_cast<QLabel*>(w)) {
      needed = label->sizeHint().width();
      what = label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      needed = button->fontMetrics().horizontalAdvance(button->text()) + 8;
      what = button->text();
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      needed = combo->minimumSizeHint().width();
      what = combo->objectName();
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      needed = edit->fontMetrics().horizontalAdvance("0000") + 8;
      what = edit->objectName();
    } else {
      continue;
    }
    const QRect inPage(w->mapTo(&page, QPoint(0, 0)), w->size());
    if (w->width() < needed || !page.rect().contains(inPage)) {
      out << QString("%1 (%2 of %3 px, at %4,%5)")
                 .arg(what)
                 .arg(w->width())
                 .arg(needed)
                 .arg(inPage.x())
                 .arg(inPage.y());
    }
  }
  return out.join("; ");
}

}  // namespace tarnwick::testing

#pragma once
// The layout check shared by the Chinese and English layout tests: which labels, buttons and
// fields of a window cannot show their text whole, or lie outside it.
#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QTableView>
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
      const QFontMetrics metrics = button->fontMetrics();
      needed = metrics.horizontalAdvance(button->text()) + 8;
      // A menu's arrow takes its own room at the right, and the text keeps a letter's width
      // clear of it.
      if (auto* push = qobject_cast<QPushButton*>(w); push && push->menu()) {
        needed = metrics.horizontalAdvance(button->text()) + 2 * metrics.averageCharWidth() +
                 push->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, push);
      }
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

// Cells of the first `rows` rows of `view`, and its column headings, that cannot show their text
// whole, in their column or without scrolling the view sideways: what they show, against the room
// they have.
inline QString ClippedCells(const QTableView& view, int rows = 100) {
  QStringList out;
  const QAbstractItemModel* model = view.model();
  const int cellMargins =
      2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1) + 1;
  const int headingMargins =
      2 * view.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, view.horizontalHeader());
  for (int c = 0; c < model->columnCount(); ++c) {
    const int width = view.columnWidth(c);
    const QString heading = model->headerData(c, Qt::Horizontal).toString();
    const int headingNeeds =
        view.horizontalHeader()->fontMetrics().horizontalAdvance(heading) + headingMargins;
    if (width < headingNeeds) {
      out << QString("heading %1 (%2 of %3 px)").arg(heading).arg(width).arg(headingNeeds);
    }
    // Left-aligned text ends where it needs; from the column's left edge as the view shows it.
    const int inSight = view.viewport()->width() - view.columnViewportPosition(c);
    for (int r = 0; r < qMin(rows, model->rowCount()); ++r) {
      const QString text = model->index(r, c).data().toString();
      const int needs = view.fontMetrics().horizontalAdvance(text) + cellMargins;
      if (qMin(width, inSight) < needs) {
        out << QString("%1 (%2 of %3 px, %4 in sight)")
                   .arg(text)
                   .arg(width)
                   .arg(needs)
                   .arg(inSight);
      }
    }
  }
  out.removeDuplicates();
  return out.join("; ");
}

}  // namespace tarnwick::testing

/*
 * Lays out grid rows made of two cells side by side, each with a label, a field and a unit column.
 */
#include "pages/page_grid.h"

#include <QGridLayout>
#include <QLabel>

#include "pages/page_controls.h"

namespace tarnwick {

void SetUpTwoCellGrid(QGridLayout* grid) {
  grid->setColumnStretch(kLeftCell + 1, 1);
  grid->setColumnStretch(kRightCell + 1, 1);
  grid->setColumnMinimumWidth(kLeftCell + 2, 28);  // unit column, also the gap between cells
}

void AddWideField(QGridLayout* grid, int row, const char* label, QWidget* field) {
  auto* name = new QLabel(PageText(label), field->parentWidget());
  name->setBuddy(field);
  grid->addWidget(name, row, kLeftCell, Qt::AlignRight | Qt::AlignVCenter);
  // Starts after the label in column 1 and spans 3 + 2 = 4 columns, so it ends on the right cell's
  // field in column 4.
  grid->addWidget(field, row, kLeftCell + 1, 1, kRightCell + 2);
}

}  // namespace tarnwick

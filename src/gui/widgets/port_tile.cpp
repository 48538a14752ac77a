/*
 * Shows one port's progress as five labels: name, step, verdict, detail and counts. The verdict
 * label has three looks, all set through Paint(): blank or checking on the idle colour, and a
 * verdict on the pass or fail colour. ShowStep() replaces an old verdict only when writing begins,
 * so the operator can read it until the next unit is under way. ShowStopped() adds its reason to
 * the detail text, and Reset() clears everything for a new run.
 */
#include "widgets/port_tile.h"

#include <QCoreApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "station/failure_reason.h"
#include "widgets/core_text.h"
#include "widgets/station_panel.h"

namespace tarnwick {
namespace {

QLabel* Label(QWidget* parent, int points, bool bold = false) {
  auto* label = new QLabel(parent);
  QFont font = label->font();
  font.setPointSize(points);
  font.setBold(bold);
  label->setFont(font);
  return label;
}

// The station panel's word for a unit under way.
QString CheckingText() {
  // ShowStopped() compares the verdict label with this text, so both places must get it from here.
  return QCoreApplication::translate("tarnwick::StationPanel", kStationCheckingText);
}

}  // namespace

PortTile::PortTile(const QString& portName, QWidget* parent)
    : QFrame(parent),
      name_(Label(this, 14, true)),
      step_(Label(this, 11)),
      verdict_(Label(this, 36, true)),
      detail_(Label(this, 12)),
      counts_(Label(this, 11)) {
  setFrameShape(QFrame::StyledPanel);
  setObjectName(portName);
  name_->setText(portName);
  verdict_->setAlignment(Qt::AlignCenter);
  // Without this the label would not fill itself with the Window colour that Paint() sets.
  verdict_->setAutoFillBackground(true);
  // Room for 不合格 at the large size, whichever the tile's neighbours are.
  verdict_->setMinimumHeight(verdict_->fontMetrics().height() * 3 / 2);
  detail_->setWordWrap(true);
  detail_->setAlignment(Qt::AlignTop | Qt::AlignLeft);

  auto* head = new QHBoxLayout;
  head->addWidget(name_);
  head->addStretch(1);
  head->addWidget(step_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(head);
  layout->addWidget(verdict_);
  layout->addWidget(detail_, 1);
  layout->addWidget(counts_);
  Reset();
}

void PortTile::Reset() {
  stopped_ = false;
  Paint(QString(), kStationIdleColour);
  detail_->clear();
  // Takes away the red that ShowStopped() put on the detail text; no other method does so.
  detail_->setStyleSheet(QString());
  ShowStep(StationStep::Stopped);
  ShowCounters({});
}

void PortTile::ShowStep(StationStep step) {
  step_->setText(CoreText(std::string(StepText(step))));
  // The other steps change the step label alone and leave the last verdict in view.
  if (step == StationStep::Writing) {
    Paint(CheckingText(), kStationIdleColour);
    detail_->clear();
  }
}

void PortTile::ShowVerdict(const UnitVerdict& verdict) {
  // Whatever is not a pass is painted in the fail colour.
  const bool pass = verdict.verdict == Verdict::Pass;
  Paint(CoreText(std::string(VerdictText(verdict.verdict))),
        pass ? kStationPassColour : kStationFailColour);
  QStringList lines{tr(kTileAddressText).arg(QString::fromStdString(verdict.nodeAddress))};
  // Differences win over the reason: when there are some, each gets its own line below the address
  // and the reason is not shown.
  if (!verdict.differences.empty()) {
    for (const FieldDifference& d : verdict.differences) {
      lines << CoreText(DifferenceMessage(kind_, d));
    }
  } else if (!verdict.reason.empty()) {
    lines << CoreText(verdict.reason);
  }
  detail_->setText(lines.join(QLatin1Char('\n')));
}

void PortTile::ShowCounters(const StationCounters& counters) {
  counts_->setText(tr(kTileCountsText).arg(counters.passed).arg(counters.failed));
}

void PortTile::ShowStopped(const QString& reason) {
  stopped_ = true;
  ShowStep(StationStep::Stopped);
  // Below the last verdict, which stays: the unit it names was judged.
  QString text = detail_->text();
  if (!text.isEmpty()) text += QLatin1Char('\n');
  detail_->setText(text + reason);
  detail_->setStyleSheet(QStringLiteral("color: %1").arg(kStationFailColour.name()));
  // A unit still being checked has no verdict, so the checking word is wiped; a finished verdict
  // keeps its text and colour.
  if (verdict_->text().isEmpty() || verdict_->text() == CheckingText()) {
    Paint(QString(), kStationIdleColour);
  }
}

void PortTile::Paint(const QString& text, const QColor& colour) {
  QPalette palette = verdict_->palette();
  palette.setColor(QPalette::Window, colour);
  palette.setColor(QPalette::WindowText, Qt::white);
  verdict_->setPalette(palette);
  verdict_->setText(text);
}

}  // namespace tarnwick

/*
 * Draws small pictures with QPainter and hands them out as icons. Each public function picks a
 * drawing routine and passes it to Paint, which supplies a transparent, antialiased canvas and
 * wraps the result in a QIcon. The routines share no state beyond the painter they are given, and
 * their coordinates are absolute pixels on the kCanvas square, so changing that size means
 * redrawing them. Nothing is cached: each call paints afresh.
 */
#include "icons.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace tarnwick::icons {
namespace {

using Draw = std::function<void(QPainter&)>;

// Needs a running QGuiApplication, because it creates a QPixmap.
QIcon Paint(const Draw& draw) {
  QImage image(kCanvas, kCanvas, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, so it is cleared before anything is drawn on it.
  image.fill(Qt::transparent);
  {
    // The inner scope destroys the painter, which ends painting, before the image is converted
    // below.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
  }
  return QIcon(QPixmap::fromImage(image));
}

// Round caps and joins extend a line by half its width beyond its end points, so strokes near the
// edge need that margin.
QPen Pen(const QColor& c, qreal w) {
  return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A DB9 plug with its cable.
void SerialPlug(QPainter& p) {
  QPainterPath shell;
  shell.moveTo(5, 9);
  shell.lineTo(35, 9);
  shell.lineTo(31, 25);
  shell.lineTo(9, 25);
  shell.closeSubpath();
  p.setPen(Pen(QColor(40, 60, 90), 2));
  p.setBrush(QColor(120, 150, 190));
  p.drawPath(shell);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(250, 220, 90));
  // Five pins at x = 10, 15, 20, 25, 30; the row below has four, shifted by half a step to 12.5
  // through 27.5, so they sit in the gaps.
  for (int i = 0; i < 5; ++i) p.drawEllipse(QPointF(10 + i * 5, 14), 1.6, 1.6);
  for (int i = 0; i < 4; ++i) p.drawEllipse(QPointF(12.5 + i * 5, 20), 1.6, 1.6);
  p.setPen(Pen(QColor(40, 40, 40), 3));
  p.drawLine(QPointF(20, 25), QPointF(20, 36));
}

// A terminal window with a prompt.
void LogWindow(QPainter& p) {
  p.setPen(Pen(QColor(30, 30, 30), 2));
  p.setBrush(QColor(35, 45, 55));
  p.drawRoundedRect(QRectF(4, 6, 32, 28), 3, 3);
  p.setPen(Pen(QColor(120, 230, 120), 2.5));
  p.drawPolyline(QPolygonF({QPointF(9, 13), QPointF(14, 17), QPointF(9, 21)}));
  p.drawLine(QPointF(16, 22), QPointF(23, 22));
  p.setPen(Pen(QColor(200, 200, 200), 1.5));
  p.drawLine(QPointF(9, 28), QPointF(30, 28));
}

// A thermometer with its bulb, column and scale.
void Thermometer(QPainter& p) {
  p.setPen(Pen(QColor(90, 90, 90), 2));
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(16, 3, 8, 26), 4, 4);
  p.setBrush(QColor(215, 40, 40));
  p.drawEllipse(QPointF(20, 31), 6.5, 6.5);
  p.setPen(Qt::NoPen);
  // Painted after the bulb and without an outline: the column runs from y = 12 to 30, covering the
  // tube's bottom edge and the top of the bulb's outline so the red joins up.
  p.drawRect(QRectF(18, 12, 4, 18));
  p.setPen(Pen(QColor(90, 90, 90), 1.5));
  // Five scale marks, at y = 8, 12, 16, 20 and 24.
  for (int y = 8; y <= 24; y += 4) p.drawLine(QPointF(26, y), QPointF(30, y));
}

// A ceiling smoke detector under a plume.
void SmokeDetector(QPainter& p) {
  p.setPen(Pen(QColor(110, 110, 110), 2));
  p.setBrush(QColor(235, 235, 235));
  // Qt measures angles in sixteenths of a degree, counter-clockwise from three o'clock. Starting
  // at 180 and spanning 180 gives the lower half of the ellipse: flat side at y = 12, bulging down
  // to y = 22.
  p.drawChord(QRectF(5, 2, 30, 20), 180 * 16, 180 * 16);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(230, 40, 40));
  p.drawEllipse(QPointF(20, 15), 2.2, 2.2);
  p.setBrush(QColor(150, 150, 160, 200));
  p.drawEllipse(QPointF(13, 30), 6, 5);
  p.drawEllipse(QPointF(21, 27), 6, 5.5);
  p.drawEllipse(QPointF(27, 33), 6, 4.5);
}

// A tilted arm over a level base with the angle between them.
void Inclinometer(QPainter& p) {
  p.setPen(Pen(QColor(50, 50, 50), 3));
  p.drawLine(QPointF(5, 33), QPointF(36, 33));
  p.setPen(Pen(QColor(30, 110, 200), 3));
  p.drawLine(QPointF(7, 33), QPointF(31, 8));
  p.setPen(Pen(QColor(230, 120, 20), 2));
  p.setBrush(Qt::NoBrush);
  // The rectangle is centred on (7, 33), where the arm starts, with radius 14. The arm rises 25
  // over 24 pixels, about 46 degrees, which is the span drawn; moving the arm means changing both.
  p.drawArc(QRectF(-7, 19, 28, 28), 0, 46 * 16);
}

// A collector: a tank with its liquid level and an antenna.
void Collector(QPainter& p) {
  p.setPen(Pen(QColor(70, 70, 70), 2));
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(6, 12, 24, 24), 3, 3);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 130, 220));
  // The liquid has no outline and stays one pixel inside the tank's rectangle on the left, right
  // and bottom.
  p.drawRoundedRect(QRectF(7, 23, 22, 12), 2, 2);
  p.setPen(Pen(QColor(70, 70, 70), 2));
  p.drawLine(QPointF(30, 14), QPointF(35, 4));
  p.setPen(Pen(QColor(230, 120, 20), 1.5));
  p.setBrush(Qt::NoBrush);
  // Centred on the antenna's tip at (35, 4) with radius 4, running from 30 to 150 degrees, so it
  // arches over the tip.
  p.drawArc(QRectF(31, 0, 8, 8), 30 * 16, 120 * 16);
}

// A box shaking between two zigzag lines.
void Vibration(QPainter& p) {
  p.setPen(Pen(QColor(60, 60, 60), 2));
  p.setBrush(QColor(140, 90, 200));
  p.drawRoundedRect(QRectF(13, 9, 14, 22), 2, 2);
  p.setPen(Pen(QColor(220, 60, 60), 2));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(
      QPolygonF({QPointF(8, 8), QPointF(4, 14), QPointF(8, 20), QPointF(4, 26), QPointF(8, 32)}));
  p.drawPolyline(QPolygonF(
      {QPointF(32, 8), QPointF(36, 14), QPointF(32, 20), QPointF(36, 26), QPointF(32, 32)}));
}

// A screen with a signal trace and arrows both ways: the messages on the line.
void Monitor(QPainter& p) {
  p.setPen(Pen(QColor(40, 40, 40), 2));
  p.setBrush(QColor(245, 245, 235));
  p.drawRoundedRect(QRectF(4, 5, 32, 24), 3, 3);
  p.setPen(Pen(QColor(30, 150, 70), 2));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({QPointF(8, 20), QPointF(13, 20), QPointF(16, 11), QPointF(20, 24),
                            QPointF(23, 15), QPointF(26, 20), QPointF(32, 20)}));
  p.setPen(Pen(QColor(30, 90, 200), 2.5));
  p.drawLine(QPointF(6, 34), QPointF(17, 34));
  p.drawPolyline(QPolygonF({QPointF(14, 31), QPointF(17, 34), QPointF(14, 37)}));
  p.setPen(Pen(QColor(210, 60, 40), 2.5));
  p.drawLine(QPointF(23, 34), QPointF(34, 34));
  p.drawPolyline(QPolygonF({QPointF(26, 31), QPointF(23, 34), QPointF(26, 37)}));
}

// A white question mark on a blue disc.
void Help(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(30, 110, 210));
  p.drawEllipse(QPointF(20, 20), 16, 16);
  QFont f;
  // A pixel size, not a point size, keeps the glyph in proportion to the canvas whatever the
  // screen's resolution.
  f.setPixelSize(24);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRectF(4, 4, 32, 32), Qt::AlignCenter, "?");
}

// A power symbol on a red disc.
void Exit(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(205, 45, 45));
  p.drawEllipse(QPointF(20, 20), 16, 16);
  p.setPen(Pen(Qt::white, 3));
  p.setBrush(Qt::NoBrush);
  // Starts at 125 degrees and spans 290, ending at 415, which is 55. The 70 degree gap left is
  // centred on the top, where the upright line comes in.
  p.drawArc(QRectF(11, 12, 18, 18), 125 * 16, 290 * 16);
  p.drawLine(QPointF(20, 9), QPointF(20, 20));
}

// A sensor terminal sending radio waves.
void ProgramPicture(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(20, 130, 110));
  p.drawRoundedRect(QRectF(1, 1, 38, 38), 7, 7);
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(8, 20, 12, 14), 2, 2);
  // The background's colour again, so the circle looks like a hole in the white body.
  p.setBrush(QColor(20, 130, 110));
  p.drawEllipse(QPointF(14, 27), 2.5, 2.5);
  p.setPen(Pen(Qt::white, 2.5));
  p.setBrush(Qt::NoBrush);
  // Three waves of radius 7, 13 and 19 around the canvas centre, each from 10 to 80 degrees, so
  // they spread to the upper right.
  for (int r = 7; r <= 19; r += 6)
    p.drawArc(QRectF(20 - r, 20 - r, 2 * r, 2 * r), 10 * 16, 70 * 16);
}

}  // namespace

// The switch has no default, which lets compilers warn about a picture added without a case; a
// value outside the enum gives a null icon.
QIcon Toolbar(ToolbarPicture picture) {
  switch (picture) {
    case ToolbarPicture::Serial:
      return Paint(SerialPlug);
    case ToolbarPicture::Log:
      return Paint(LogWindow);
    case ToolbarPicture::Monitor:
      return Paint(Monitor);
    case ToolbarPicture::Help:
      return Paint(Help);
    case ToolbarPicture::Exit:
      return Paint(Exit);
  }
  return {};
}

// Same scheme for terminal kinds: a new kind needs its own case here, or its command gets a null
// icon.
QIcon Toolbar(TerminalKind kind) {
  switch (kind) {
    case TerminalKind::Th:
      return Paint(Thermometer);
    case TerminalKind::Smoke:
      return Paint(SmokeDetector);
    case TerminalKind::Angle:
      return Paint(Inclinometer);
    case TerminalKind::Level:
      return Paint(Collector);
    case TerminalKind::Vibration:
      return Paint(Vibration);
  }
  return {};
}

QIcon Program() {
  return Paint(ProgramPicture);
}

}  // namespace tarnwick::icons

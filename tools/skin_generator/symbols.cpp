/*
 * Draws named line symbols. Each symbol is a function that paints on a 24 x 24 grid and is
 * registered by name in a map built once, on first use. DrawSymbol looks a name up, fits the
 * largest square centred in the caller's box, scales the grid onto that square, and runs the
 * painter with antialiasing on. IsKnownSymbol answers from the same map, so any name it accepts
 * also draws. Outline and Solid switch the painter between stroked shapes without fill and filled
 * shapes without an edge; a symbol sets one of them before each part because the painter state
 * carries over from part to part.
 */
#include "symbols.h"

#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <functional>
#include <map>

namespace skingen {

namespace {

// Every symbol is drawn on a 24 x 24 grid; the caller's box is mapped onto it.
using SymbolPainter = std::function<void(QPainter&, const QColor&)>;

// Round caps and joins give every stroke rounded ends and corners. Widths are in grid units, so
// 2.0 becomes 2.5 pixels on a 30-pixel symbol.
QPen Stroke(const QColor& ink, qreal width = 2.0) {
  return QPen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// No brush, so closed shapes such as rounded rectangles and polygons are only outlined.
void Outline(QPainter& p, const QColor& ink, qreal width = 2.0) {
  p.setPen(Stroke(ink, width));
  p.setBrush(Qt::NoBrush);
}

// No pen, so filled shapes keep their exact grid size with no stroke around them.
void Solid(QPainter& p, const QColor& ink) {
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
}

// A three-point bend with a 2.5-unit stroke, pointing the way the caller's points choose: a tip at
// (8, 12) with both ends at x 15 points left.
void Chevron(QPainter& p, const QColor& ink, QPointF a, QPointF tip, QPointF b) {
  Outline(p, ink, 2.5);
  p.drawPolyline(QPolygonF{a, tip, b});
}

// A shaft from y 4 to 15 with a head at its top or bottom end, above a tray open at the top from y
// 15 to 20; export uses the upward head and import the downward one.
void Arrow(QPainter& p, const QColor& ink, bool up) {
  Outline(p, ink);
  p.drawLine(QPointF(12, 4), QPointF(12, 15));
  if (up)
    p.drawPolyline(QPolygonF{QPointF(7, 9), QPointF(12, 4), QPointF(17, 9)});
  else
    p.drawPolyline(QPolygonF{QPointF(7, 10), QPointF(12, 15), QPointF(17, 10)});
  p.drawPolyline(QPolygonF{QPointF(4, 15), QPointF(4, 20), QPointF(20, 20), QPointF(20, 15)});
}

// Two rows of six keys 2.7 units apart sit in the case with a space bar below. The last key ends
// at 4.5 + 5 * 2.7 + 1.8 = 19.8, inside the case's right side at 22.
void Keyboard(QPainter& p, const QColor& ink) {
  Outline(p, ink, 1.5);
  p.drawRoundedRect(QRectF(2, 6, 20, 12), 2, 2);
  Solid(p, ink);
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 6; ++col) p.drawRect(QRectF(4.5 + col * 2.7, 8.5 + row * 3, 1.8, 1.8));
  p.drawRect(QRectF(7, 14.5, 10, 1.6));
}

// The body is 10 units wide with corner radius 5, so both ends are full half-circles; the two
// lines split off the buttons.
void Mouse(QPainter& p, const QColor& ink) {
  Outline(p, ink, 1.6);
  p.drawRoundedRect(QRectF(7, 3, 10, 18), 5, 5);
  p.drawLine(QPointF(12, 3.5), QPointF(12, 9));
  p.drawLine(QPointF(7.5, 9), QPointF(16.5, 9));
}

void MousePad(QPainter& p, const QColor& ink) {
  Outline(p, ink, 1.5);
  p.drawRoundedRect(QRectF(2, 6, 20, 14), 2, 2);
  p.drawRoundedRect(QRectF(13, 9, 5, 8), 2.5, 2.5);
}

void Headset(QPainter& p, const QColor& ink) {
  Outline(p, ink, 1.8);
  // Arc angles are in sixteenths of a degree; 0 to 180 degrees is the upper half of the circle,
  // forming the headband.
  p.drawArc(QRectF(4, 3, 16, 16), 0 * 16, 180 * 16);
  Solid(p, ink);
  p.drawRoundedRect(QRectF(3, 11, 4, 8), 1.5, 1.5);
  p.drawRoundedRect(QRectF(17, 11, 4, 8), 1.5, 1.5);
}

void Speaker(QPainter& p, const QColor& ink) {
  Solid(p, ink);
  p.drawPolygon(
      QPolygonF{QPointF(3, 9), QPointF(7, 9), QPointF(12, 4), QPointF(12, 20), QPointF(7, 15), QPointF(3, 15)});
  Outline(p, ink, 1.6);
  // Both arcs run from -60 to +60 degrees, the side facing right, away from the cone.
  p.drawArc(QRectF(9, 7, 8, 10), -60 * 16, 120 * 16);
  p.drawArc(QRectF(8, 4, 13, 16), -60 * 16, 120 * 16);
}

void Chassis(QPainter& p, const QColor& ink) {
  Outline(p, ink, 1.6);
  p.drawRoundedRect(QRectF(6, 2, 12, 20), 1.5, 1.5);
  p.drawLine(QPointF(9, 6), QPointF(15, 6));
  p.drawLine(QPointF(9, 9), QPointF(15, 9));
  Solid(p, ink);
  p.drawEllipse(QPointF(12, 16), 2, 2);
}

void Fan(QPainter& p, const QColor& ink) {
  Outline(p, ink, 1.5);
  p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
  Solid(p, ink);
  // Each blade is the same ellipse above the centre, turned by 0, 90, 180 and 270 degrees about
  // (12, 12); save and restore drop each turn before the next blade.
  for (int blade = 0; blade < 4; ++blade) {
    p.save();
    p.translate(12, 12);
    p.rotate(blade * 90.0);
    p.drawEllipse(QRectF(-2.5, -8, 5, 7));
    p.restore();
  }
}

void Hub(QPainter& p, const QColor& ink) {
  Outline(p, ink, 1.6);
  p.drawLine(QPointF(12, 20), QPointF(12, 6));
  p.drawLine(QPointF(12, 14), QPointF(6, 9));
  p.drawLine(QPointF(12, 12), QPointF(18, 8));
  Solid(p, ink);
  p.drawPolygon(QPolygonF{QPointF(9, 6), QPointF(15, 6), QPointF(12, 2)});
  p.drawEllipse(QPointF(6, 9), 2, 2);
  p.drawRect(QRectF(16.5, 6, 3.5, 3.5));
  p.drawEllipse(QPointF(12, 20), 2.2, 2.2);
}

void Update(QPainter& p, const QColor& ink) {
  Outline(p, ink, 2.0);
  // The arc starts at 60 degrees and runs for 280 degrees, leaving a gap on the right from -20 to
  // 60 degrees; the filled triangle sits at the arc's upper end as its head.
  p.drawArc(QRectF(3, 3, 18, 18), 60 * 16, 280 * 16);
  Solid(p, ink);
  p.drawPolygon(QPolygonF{QPointF(14, 1), QPointF(20, 4.5), QPointF(14, 8.5)});
  // Back to outline after the filled head, for the downward arrow inside the circle.
  Outline(p, ink, 2.0);
  p.drawLine(QPointF(12, 7.5), QPointF(12, 15.5));
  p.drawPolyline(QPolygonF{QPointF(8.5, 12.5), QPointF(12, 16), QPointF(15.5, 12.5)});
}

void Folder(QPainter& p, const QColor& ink) {
  Outline(p, ink, 1.8);
  // The tab rises over the left part; the line at y 11 marks the front edge of the folder.
  p.drawPolygon(
      QPolygonF{QPointF(3, 6), QPointF(9, 6), QPointF(11, 8.5), QPointF(21, 8.5), QPointF(21, 19), QPointF(3, 19)});
  p.drawLine(QPointF(3, 11), QPointF(21, 11));
}

void Copy(QPainter& p, const QColor& ink) {
  Outline(p, ink, 1.8);
  // Two 11 x 12 sheets, the second shifted 5 units down and right so that they overlap.
  p.drawRoundedRect(QRectF(4, 4, 11, 12), 1.5, 1.5);
  p.drawRoundedRect(QRectF(9, 9, 11, 12), 1.5, 1.5);
}

void Clock(QPainter& p, const QColor& ink) {
  Outline(p, ink, 1.8);
  p.drawEllipse(QPointF(12, 13), 8, 8);
  p.drawPolyline(QPolygonF{QPointF(12, 8), QPointF(12, 13), QPointF(15.5, 15)});
  p.drawLine(QPointF(10, 3), QPointF(14, 3));
}

void Insert(QPainter& p, const QColor& ink) {
  // A plus between two full-width bars at y 5 and y 19.
  Outline(p, ink, 1.8);
  p.drawLine(QPointF(3, 5), QPointF(21, 5));
  p.drawLine(QPointF(3, 19), QPointF(21, 19));
  p.drawLine(QPointF(12, 8.5), QPointF(12, 15.5));
  p.drawLine(QPointF(8.5, 12), QPointF(15.5, 12));
}

void Trash(QPainter& p, const QColor& ink) {
  // The bin narrows from 12 units at the lid line (6 to 18) to 9 at the bottom (7.5 to 16.5).
  Outline(p, ink, 1.8);
  p.drawLine(QPointF(4, 6), QPointF(20, 6));
  p.drawPolyline(QPolygonF{QPointF(9.5, 6), QPointF(10, 3), QPointF(14, 3), QPointF(14.5, 6)});
  p.drawPolyline(QPolygonF{QPointF(6, 6), QPointF(7.5, 21), QPointF(16.5, 21), QPointF(18, 6)});
  p.drawLine(QPointF(10.5, 10), QPointF(10.5, 17));
  p.drawLine(QPointF(13.5, 10), QPointF(13.5, 17));
}

void Help(QPainter& p, const QColor& ink) {
  Outline(p, ink, 2.2);
  // The hook is two cubic curves, the bowl and the bend down to (12, 15); the dot sits below it at
  // y 19.5.
  QPainterPath hook;
  hook.moveTo(8, 8.5);
  hook.cubicTo(8, 3.5, 16, 3.5, 16, 8.5);
  hook.cubicTo(16, 11.5, 12, 11.5, 12, 15);
  p.drawPath(hook);
  Solid(p, ink);
  p.drawEllipse(QPointF(12, 19.5), 1.6, 1.6);
}

void Grid(QPainter& p, const QColor& ink) {
  Solid(p, ink);
  // Three by three squares of 5 units at a 6-unit pitch, spanning 3.5 to 20.5.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) p.drawRoundedRect(QRectF(3.5 + col * 6, 3.5 + row * 6, 5, 5), 1, 1);
}

void Sliders(QPainter& p, const QColor& ink) {
  Outline(p, ink, 1.6);
  for (int row = 0; row < 3; ++row) p.drawLine(QPointF(3, 6 + row * 6), QPointF(21, 6 + row * 6));
  Solid(p, ink);
  // The knobs sit at different places on the three lines (8, 16 and 11), so the rows look set to
  // different values.
  const qreal knobs[] = {8, 16, 11};
  for (int row = 0; row < 3; ++row) p.drawEllipse(QPointF(knobs[row], 6 + row * 6), 2.6, 2.6);
}

const std::map<QString, SymbolPainter>& Symbols() {
  // Built once, on the first call, as a function-local static; names must match exactly, including
  // case.
  static const std::map<QString, SymbolPainter> symbols = {
      {"minimise",
       [](QPainter& p, const QColor& ink) {
         Outline(p, ink, 2.5);
         p.drawLine(QPointF(6, 17), QPointF(18, 17));
       }},
      {"close",
       [](QPainter& p, const QColor& ink) {
         Outline(p, ink, 2.5);
         p.drawLine(QPointF(6, 6), QPointF(18, 18));
         p.drawLine(QPointF(18, 6), QPointF(6, 18));
       }},
      {"help", Help},
      {"prev",
       [](QPainter& p, const QColor& ink) {
         Chevron(p, ink, {15, 4}, {8, 12}, {15, 20});
       }},
      {"next",
       [](QPainter& p, const QColor& ink) {
         Chevron(p, ink, {9, 4}, {16, 12}, {9, 20});
       }},
      {"up",
       [](QPainter& p, const QColor& ink) {
         Chevron(p, ink, {5, 15}, {12, 8}, {19, 15});
       }},
      {"down",
       [](QPainter& p, const QColor& ink) {
         Chevron(p, ink, {5, 9}, {12, 16}, {19, 9});
       }},
      {"plus",
       [](QPainter& p, const QColor& ink) {
         Outline(p, ink, 2.5);
         p.drawLine(QPointF(12, 5), QPointF(12, 19));
         p.drawLine(QPointF(5, 12), QPointF(19, 12));
       }},
      {"minus",
       [](QPainter& p, const QColor& ink) {
         Outline(p, ink, 2.5);
         p.drawLine(QPointF(5, 12), QPointF(19, 12));
       }},
      {"folder", Folder},
      {"copy", Copy},
      {"export", [](QPainter& p, const QColor& ink) { Arrow(p, ink, true); }},
      {"import", [](QPainter& p, const QColor& ink) { Arrow(p, ink, false); }},
      {"clock", Clock},
      {"insert", Insert},
      {"trash", Trash},
      {"record",
       [](QPainter& p, const QColor& ink) {
         Solid(p, ink);
         p.drawEllipse(QPointF(12, 12), 6.5, 6.5);
       }},
      {"stop",
       [](QPainter& p, const QColor& ink) {
         Solid(p, ink);
         p.drawRect(QRectF(6.5, 6.5, 11, 11));
       }},
      {"update", Update},
      {"grid", Grid},
      {"sliders", Sliders},
      {"keyboard", Keyboard},
      {"mouse", Mouse},
      {"mousepad", MousePad},
      {"headset", Headset},
      {"speaker", Speaker},
      {"chassis", Chassis},
      {"fan", Fan},
      {"hub", Hub},
  };
  return symbols;
}

}  // namespace

bool IsKnownSymbol(const QString& name) { return Symbols().count(name) != 0; }

void DrawSymbol(QPainter& painter, const QString& name, const QRectF& box, const QColor& ink) {
  const auto found = Symbols().find(name);
  // An unknown name draws nothing and leaves the painter untouched.
  if (found == Symbols().end()) return;
  // Example: a 40 x 30 box at (0, 0) gives side 30, a move to (5, 0) and a scale of 1.25, so grid
  // point (12, 12) lands on the box centre (20, 15).
  const qreal side = std::min(box.width(), box.height());
  // Save and restore stop the translation, scale, antialiasing, pen and brush set for the symbol
  // from reaching the caller's later drawing.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.translate(box.center().x() - side / 2, box.center().y() - side / 2);
  painter.scale(side / 24.0, side / 24.0);
  found->second(painter, ink);
  painter.restore();
}

}  // namespace skingen

/*
 * Small drawing helpers shared by the skin pictures: the skin's font, filled and outlined
 * rectangles, triangles, text, blank pictures and colour blending. The painter helpers wrap their
 * changes in save and restore, so callers get the painter back with its pen, brush, font and hints
 * as they were.
 */
#include "painter_kit.h"

#include <QImage>
#include <QPainterPath>
#include <QPolygonF>

namespace skingen {

QFont SkinFont(int pixels, bool bold) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

void FillRounded(QPainter& painter, const QRect& rect, qreal radius, const QColor& fill, const QColor& edge) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  // Half-pixel insets put a one-pixel pen on the outermost pixels of the rectangle.
  const QRectF box = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
  // An invalid colour leaves that part out: with no edge the fill has no border, and with no fill
  // only the outline is drawn.
  painter.setPen(edge.isValid() ? QPen(edge, 1.0) : Qt::NoPen);
  painter.setBrush(fill.isValid() ? QBrush(fill) : Qt::NoBrush);
  if (radius > 0)
    painter.drawRoundedRect(box, radius, radius);
  else
    painter.drawRect(box);
  painter.restore();
}

void FillTriangle(QPainter& painter, const QRectF& box, Direction direction, const QColor& colour) {
  QPolygonF triangle;
  const qreal l = box.left(), r = box.right(), t = box.top(), b = box.bottom();
  const QPointF c = box.center();
  switch (direction) {
    case Direction::Up:
      // Up and Down put the base on one edge of the box and the tip at the middle of the opposite
      // edge; Left and Right do the same sideways.
      triangle << QPointF(l, b) << QPointF(r, b) << QPointF(c.x(), t);
      break;
    case Direction::Down:
      triangle << QPointF(l, t) << QPointF(r, t) << QPointF(c.x(), b);
      break;
    case Direction::Left:
      triangle << QPointF(r, t) << QPointF(r, b) << QPointF(l, c.y());
      break;
    case Direction::Right:
      triangle << QPointF(l, t) << QPointF(l, b) << QPointF(r, c.y());
      break;
  }
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawPolygon(triangle);
  painter.restore();
}

void DrawText(QPainter& painter, const QRect& rect, const QString& text, int pixels, bool bold, const QColor& colour,
              Qt::Alignment align) {
  painter.save();
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setFont(SkinFont(pixels, bold));
  painter.setPen(colour);
  painter.drawText(rect, static_cast<int>(align), text);
  painter.restore();
}

QImage NewPicture(QSize size, const QColor& colour) {
  // RGB32 has no alpha, so the new picture is fully opaque.
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

QColor Mix(const QColor& from, const QColor& to, qreal amount) {
  // Each channel is rounded to the nearest integer, so halfway from 0 to 255 gives 0 + 255 * 0.5 +
  // 0.5 = 128. Alpha is not mixed.
  auto channel = [amount](int a, int b) { return static_cast<int>(a + (b - a) * amount + 0.5); };
  return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()));
}

}  // namespace skingen

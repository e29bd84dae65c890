// Faces of the controls that show or take a value: boxes, fields, sliders, swatches.

#include <QLinearGradient>
#include <QPainterPath>

#include "face_parts.h"
#include "painter_kit.h"
#include "theme.h"

namespace skingen::faces {

namespace {

const QColor BOX_EDGE(0x6A, 0x6A, 0x6A);
const QColor DISABLED_EDGE(0x3E, 0x3E, 0x3E);
const QColor DISABLED_WELL(0x29, 0x29, 0x29);

// Check and radio boxes sit at the left of the control, or in its middle when the control
// is no wider than the box.
QRect BoxRect(const Control& c) {
  const int size = std::min(theme::BOX_SIZE, std::min(c.Rect.width(), c.Rect.height()));
  const int top = c.Rect.top() + (c.Rect.height() - size) / 2;
  if (!TextRectFor(c)) return QRect(c.Rect.left() + (c.Rect.width() - size) / 2, top, size, size);
  return QRect(c.Rect.left() + 2, top, size, size);
}

QColor FillColour(const Control& c) { return c.Colour.isValid() ? c.Colour : theme::RED; }

void Well(QPainter& p, const QRect& rect, FaceState s, const QColor& edgeOver = QColor(0x60, 0x60, 0x60)) {
  if (s == FaceState::Disable)
    FillRounded(p, rect, 3, DISABLED_WELL, DISABLED_EDGE);
  else
    FillRounded(p, rect, 3, theme::WELL, s == FaceState::Over ? edgeOver : theme::WELL_EDGE);
}

// A horizontal bar filled with a colour that is lighter at the top.
void FilledBar(QPainter& p, const QRect& rect, qreal radius, const QColor& colour, const QColor& edge) {
  QLinearGradient shade(rect.topLeft(), rect.bottomLeft());
  shade.setColorAt(0.0, Mix(colour, theme::TEXT_BRIGHT, 0.25));
  shade.setColorAt(1.0, colour);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(edge, 1.0));
  p.setBrush(shade);
  p.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  p.restore();
}

}  // namespace

void Check(QPainter& p, const Control& c, FaceState s) {
  const QRect box = BoxRect(c);
  switch (s) {
    case FaceState::Down: {  // checked
      FillRounded(p, box, 3, theme::RED, theme::RED_LIGHT);
      p.save();
      p.setRenderHint(QPainter::Antialiasing, true);
      p.setPen(QPen(theme::TEXT_BRIGHT, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      const QRectF b(box);
      p.drawPolyline(QPolygonF{QPointF(b.left() + b.width() * 0.24, b.top() + b.height() * 0.52),
                               QPointF(b.left() + b.width() * 0.43, b.top() + b.height() * 0.72),
                               QPointF(b.left() + b.width() * 0.77, b.top() + b.height() * 0.30)});
      p.restore();
      break;
    }
    case FaceState::Over:
      FillRounded(p, box, 3, theme::WELL, theme::RED_LIGHT);
      break;
    case FaceState::Disable:
      FillRounded(p, box, 3, DISABLED_WELL, DISABLED_EDGE);
      break;
    default:
      FillRounded(p, box, 3, theme::WELL, BOX_EDGE);
      break;
  }
}

void Radio(QPainter& p, const Control& c, FaceState s) {
  const QRectF box = QRectF(BoxRect(c)).adjusted(0.5, 0.5, -0.5, -0.5);
  QColor edge = BOX_EDGE;
  QColor fill = theme::WELL;
  if (s == FaceState::Over || s == FaceState::Down) edge = theme::RED_LIGHT;
  if (s == FaceState::Disable) {
    edge = DISABLED_EDGE;
    fill = DISABLED_WELL;
  }
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(edge, 1.2));
  p.setBrush(fill);
  p.drawEllipse(box);
  if (s == FaceState::Down) {  // chosen
    p.setPen(Qt::NoPen);
    p.setBrush(theme::RED_LIGHT);
    p.drawEllipse(box.center(), box.width() * 0.26, box.height() * 0.26);
  }
  p.restore();
}

void Field(QPainter& p, const Control& c, FaceState s) {
  Well(p, c.Rect, s, theme::WELL_EDGE);
  if (c.Unit.isEmpty()) return;
  const QRect text = *TextRectFor(c);
  const QRect unit(text.right() + 1, c.Rect.top(), c.Rect.right() - text.right() - 4, c.Rect.height());
  const QColor ink = s == FaceState::Disable ? QColor(0x4B, 0x4B, 0x4B) : theme::TEXT_DIM;
  DrawText(p, unit, c.Unit, 11, false, ink, Qt::AlignRight | Qt::AlignVCenter);
}

void List(QPainter& p, const Control& c, FaceState) {
  // The list box covers the inside; the frame is the same in every look so that its rows
  // can take their background from any of them.
  FillRounded(p, c.Rect, 3, theme::WELL, theme::WELL_EDGE);
}

void Slider(QPainter& p, const Control& c, FaceState s) {
  // The skin engine copies the whole track from Normal and the part up to the thumb from
  // Down, so the groove runs the full width and Down shows it filled.
  const int height = 6;
  const QRect groove(c.Rect.left() + 2, c.Rect.center().y() - height / 2 + 1, c.Rect.width() - 4, height);
  switch (s) {
    case FaceState::Down:
      FilledBar(p, groove, 3, FillColour(c), Mix(FillColour(c), theme::TEXT_BRIGHT, 0.3));
      break;
    case FaceState::Disable:
      FillRounded(p, groove, 3, DISABLED_WELL, DISABLED_EDGE);
      break;
    default:
      FillRounded(p, groove, 3, theme::WELL, s == FaceState::Over ? QColor(0x70, 0x70, 0x70) : theme::WELL_EDGE);
      break;
  }
}

void Progress(QPainter& p, const Control& c, FaceState s) {
  // The filled part comes from Over above the control's threshold and from Down below it;
  // both show the same bar.
  if (s == FaceState::Over || s == FaceState::Down)
    FilledBar(p, c.Rect, 3, FillColour(c), theme::RED_LIGHT);
  else
    Well(p, c.Rect, s);
}

void Spin(QPainter& p, const Control& c, FaceState s) {
  Well(p, c.Rect, s == FaceState::Disable ? s : FaceState::Normal);
  // The arrow parts: the skin engine splits the right 16 pixels at half the height.
  const int left = c.Rect.right() - theme::SPIN_BUTTONS + 1;
  const int split = c.Rect.bottom() + 1 - c.Rect.height() / 2;
  const QRect up(left, c.Rect.top() + 1, theme::SPIN_BUTTONS - 1, split - c.Rect.top() - 1);
  const QRect down(left, split, theme::SPIN_BUTTONS - 1, c.Rect.bottom() - split);
  QColor ink = theme::TEXT_DIM;
  QColor fill = QColor(0x2C, 0x2C, 0x2C);
  if (s == FaceState::Over) {
    ink = theme::TEXT_BRIGHT;
    fill = theme::FACE_OVER;
  } else if (s == FaceState::Down) {
    ink = theme::TEXT_BRIGHT;
    fill = theme::RED;
  } else if (s == FaceState::Disable) {
    ink = QColor(0x48, 0x48, 0x48);
    fill = DISABLED_WELL;
  }
  for (const QRect& part : {up, down}) p.fillRect(part, fill);
  p.fillRect(QRect(left - 1, c.Rect.top() + 1, 1, c.Rect.height() - 2), theme::WELL_EDGE);
  p.fillRect(QRect(left, split, theme::SPIN_BUTTONS - 1, 1), theme::WELL_EDGE);
  const auto arrowIn = [](const QRect& part) { return QRectF(part.center().x() - 3.0, part.center().y() - 1.5, 7, 4); };
  FillTriangle(p, arrowIn(up), Direction::Up, ink);
  FillTriangle(p, arrowIn(down).translated(0, 0.5), Direction::Down, ink);
}

void Swatch(QPainter& p, const Control& c, FaceState s) {
  // The program fills the inside with the colour; the frame shows the state.
  QColor edge = QColor(0x70, 0x70, 0x70);
  if (s == FaceState::Over) edge = QColor(0xB0, 0xB0, 0xB0);
  if (s == FaceState::Down) edge = theme::RED_LIGHT;
  if (s == FaceState::Disable) edge = DISABLED_EDGE;
  FillRounded(p, c.Rect, 3, theme::PANEL, edge);
  if (s == FaceState::Down) FillRounded(p, c.Rect.adjusted(1, 1, -1, -1), 2, QColor(), theme::RED_LIGHT);
  FillRounded(p, *TextRectFor(c), 0, theme::WELL, QColor());
}

void Cell(QPainter& p, const Control& c, FaceState s) {
  QColor colour = c.Colour.isValid() ? c.Colour : theme::TEXT_DIM;
  QColor edge(0x1A, 0x1A, 0x1A);
  if (s == FaceState::Over) edge = QColor(0xE0, 0xE0, 0xE0);
  if (s == FaceState::Down) edge = theme::RED_LIGHT;
  if (s == FaceState::Disable) colour = Mix(colour, theme::BACKGROUND, 0.65);
  FillRounded(p, c.Rect, 2, colour, edge);
  if (s == FaceState::Down) FillRounded(p, c.Rect.adjusted(1, 1, -1, -1), 2, QColor(), theme::RED_LIGHT);
}

}  // namespace skingen::faces

// Faces of push buttons, tabs, menus and picture buttons.

#include <QLinearGradient>
#include <QPainterPath>

#include "face_parts.h"
#include "painter_kit.h"
#include "symbols.h"
#include "theme.h"

namespace skingen::faces {

namespace {

// The three colours of a face. The look functions fill it, and a face may replace single fields
// before FillFace uses it.
struct Look {
  QColor Fill;  // invalid: no face
  QColor Edge;
  QColor Ink;  // fixed labels and symbols
};

// Push buttons turn red when pressed or checked; their captions are black there.
Look ButtonLook(FaceState s) {
  // Any state not listed, the normal one among them, gets the default look.
  switch (s) {
    case FaceState::Over:
      return {theme::FACE_OVER, theme::RED_LIGHT, theme::TEXT_BRIGHT};
    case FaceState::Down:
      return {theme::FACE_DOWN, theme::FACE_DOWN_EDGE, QColor(0x10, 0x10, 0x10)};
    case FaceState::Disable:
      return {theme::FACE_DISABLED, theme::FACE_DISABLED_EDGE, QColor(0x4B, 0x4B, 0x4B)};
    default:
      return {theme::FACE, theme::FACE_EDGE, theme::TEXT};
  }
}

// Menus and picture buttons stay dark when pressed, for their red captions and symbols.
Look DarkLook(FaceState s) {
  switch (s) {
    case FaceState::Over:
      return {theme::FACE_OVER, theme::RED_LIGHT, theme::SYMBOL_OVER};
    case FaceState::Down:
      return {theme::FACE_PRESSED, theme::RED, theme::SYMBOL_DOWN};
    case FaceState::Disable:
      return {theme::FACE_DISABLED, theme::FACE_DISABLED_EDGE, theme::SYMBOL_DISABLED};
    default:
      return {theme::FACE, theme::FACE_EDGE, theme::SYMBOL};
  }
}

// A raised face: slightly lighter at the top.
void FillFace(QPainter& p, const QRect& rect, qreal radius, const Look& look) {
  // An invalid fill skips the edge too, so the face leaves the background untouched.
  if (!look.Fill.isValid()) return;
  QLinearGradient shade(rect.topLeft(), rect.bottomLeft());
  shade.setColorAt(0.0, Mix(look.Fill, theme::TEXT_BRIGHT, 0.06));
  shade.setColorAt(1.0, look.Fill);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(look.Edge, 1.0));
  p.setBrush(shade);
  // Inset by half a pixel, so the 1 px antialiased edge falls on pixel centres inside the rect.
  p.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  p.restore();
}

void DrawFixedLabel(QPainter& p, const Control& c, const QColor& ink) {
  if (c.FixedLabel.isEmpty()) return;
  // Half the height, kept within 9 to 14 px: a 22 px button gets 11 px text and a 40 px one 14 px.
  const int pixels = std::clamp(c.Rect.height() / 2, 9, 14);
  DrawText(p, c.Rect, c.FixedLabel, pixels, true, ink, Qt::AlignCenter);
}

QRectF SymbolBox(const QRect& rect, int margin) {
  // The square's side is the smaller dimension less both margins, but at least 8. For a 24×24 rect
  // at the origin with margin 6, the side is 12 and the box spans 5.5 to 17.5, centred on 11.5.
  const int side = std::max(8, std::min(rect.width(), rect.height()) - 2 * margin);
  return QRectF(rect.center().x() + 0.5 - side / 2.0, rect.center().y() + 0.5 - side / 2.0, side, side);
}

}  // namespace

void Button(QPainter& p, const Control& c, FaceState s) {
  const Look look = ButtonLook(s);
  FillFace(p, c.Rect, theme::FACE_RADIUS, look);
  DrawFixedLabel(p, c, look.Ink);
}

void Flat(QPainter& p, const Control& c, FaceState s) {
  // A link: the text is all there is, the pointer only brings up a faint plate.
  if (s == FaceState::Over) FillRounded(p, c.Rect, theme::FACE_RADIUS, QColor(0x3B, 0x3B, 0x3B), QColor());
  if (s == FaceState::Down) FillRounded(p, c.Rect, theme::FACE_RADIUS, QColor(0x2A, 0x2A, 0x2A), QColor());
}

void Dropdown(QPainter& p, const Control& c, FaceState s) {
  const Look look = DarkLook(s);
  FillFace(p, c.Rect, theme::FACE_RADIUS, look);
  // The divider stands DROPDOWN_ARROW px from the right edge, inset 5 px top and bottom. The 9×5
  // arrow sits 8 px to its right.
  const int split = c.Rect.right() - theme::DROPDOWN_ARROW + 1;
  p.fillRect(QRect(split, c.Rect.top() + 5, 1, c.Rect.height() - 10), Mix(look.Fill, theme::BORDER, 0.6));
  const QRectF arrow(split + 8, c.Rect.center().y() - 2.0, 9, 5);
  FillTriangle(p, arrow, Direction::Down, look.Ink);
}

void Tab(QPainter& p, const Control& c, FaceState s) {
  const Look look = ButtonLook(s);
  // The bottom grows by half a pixel so the fill reaches the rect's last row. The path is left
  // open there, so the stroke draws no bottom edge.
  const QRectF r = QRectF(c.Rect).adjusted(0.5, 0.5, -0.5, 0.5);
  const qreal radius = 5;
  QPainterPath path;
  path.moveTo(r.bottomLeft());
  path.lineTo(r.left(), r.top() + radius);
  path.quadTo(r.topLeft(), QPointF(r.left() + radius, r.top()));
  path.lineTo(r.right() - radius, r.top());
  path.quadTo(r.topRight(), QPointF(r.right(), r.top() + radius));
  path.lineTo(r.bottomRight());
  QLinearGradient shade(r.topLeft(), r.bottomLeft());
  shade.setColorAt(0.0, Mix(look.Fill, theme::TEXT_BRIGHT, 0.06));
  shade.setColorAt(1.0, look.Fill);
  // Filled first without a pen, then stroked without a brush, so the edge lies over the shaded
  // fill.
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(shade);
  p.drawPath(path);
  p.setPen(QPen(look.Edge, 1.0));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
  p.restore();
  DrawFixedLabel(p, c, look.Ink);
}

void Icon(QPainter& p, const Control& c, FaceState s) {
  Look look = DarkLook(s);
  const bool closing = c.Icon == "close";
  // Bare icons show a plate only while hovered or pressed.
  if (c.Bare && (s == FaceState::Normal || s == FaceState::Disable)) look.Fill = QColor();
  // The window's close button warns in red; the record symbol is red when it can be used.
  if (closing && c.Bare && s == FaceState::Over) look = {theme::RED, theme::RED_LIGHT, theme::TEXT_BRIGHT};
  // A pressed or disabled record button keeps the ink DarkLook gives it.
  if (c.Icon == "record" && (s == FaceState::Normal || s == FaceState::Over)) look.Ink = theme::RED_LIGHT;
  FillFace(p, c.Rect, theme::FACE_RADIUS, look);
  // The smaller margin of bare icons gives them a larger symbol.
  DrawSymbol(p, c.Icon, SymbolBox(c.Rect, c.Bare ? 4 : 6), look.Ink);
}

void Assign(QPainter& p, const Control& c, FaceState s) {
  Look look = ButtonLook(s);
  // Captions here are grey and light grey in every state, so the pressed face stays dark.
  if (s == FaceState::Down) look = {theme::RED_DARK, theme::RED_LIGHT, theme::TEXT};
  FillFace(p, c.Rect, theme::FACE_RADIUS, look);
  if (s != FaceState::Disable) {
    // A 3 px stripe at the left, inset 5 px top and bottom: dark red at rest, light red when
    // hovered or pressed, absent when disabled.
    const QColor stripe = s == FaceState::Normal ? theme::RED_DARK : theme::RED_LIGHT;
    FillRounded(p, QRect(c.Rect.left() + 3, c.Rect.top() + 5, 3, c.Rect.height() - 10), 1, stripe, QColor());
  }
}

void Extension(QPainter& p, const Control& c, FaceState s) {
  Look look = ButtonLook(s);
  if (s == FaceState::Down) look = {theme::RED_DARK, theme::RED_LIGHT, theme::TEXT_BRIGHT};
  if (s == FaceState::Normal) look.Ink = theme::TEXT_DIM;
  FillFace(p, c.Rect, theme::FACE_RADIUS, look);
  // The 9×5 triangle sits roughly on the centre, reaching 4 px left and 5 px right of it.
  const QRectF arrow(c.Rect.center().x() - 4.0, c.Rect.center().y() - 2.0, 9, 5);
  FillTriangle(p, arrow, Direction::Down, look.Ink);
}

void UpdateTool(QPainter& p, const Control& c, FaceState s, bool updatesAvailable) {
  Look look = DarkLook(s);
  // The plate shows only while the button is hovered or pressed.
  if (s == FaceState::Normal || s == FaceState::Disable) look.Fill = QColor();
  if (updatesAvailable && s == FaceState::Normal) look.Ink = theme::TEXT_BRIGHT;
  FillFace(p, c.Rect, theme::FACE_RADIUS, look);
  // The symbol's area loses 4 px at the top and right, which moves the symbol down and left.
  DrawSymbol(p, "update", SymbolBox(c.Rect.adjusted(0, 4, -4, 0), 5), look.Ink);
  if (!updatesAvailable) return;
  // The badge carries the number of updates, which the program writes into it.
  const QRect badge = *TextRectFor(c);
  const QColor fill = s == FaceState::Down ? theme::RED_DARK : theme::RED;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  // A ring in the header colour sets the badge off from the symbol under it.
  p.setPen(QPen(theme::HEADER, 1.0));
  p.setBrush(fill);
  p.drawEllipse(QRectF(badge).adjusted(0.5, 0.5, -0.5, -0.5));
  p.restore();
}

void DeviceCheck(QPainter& p, const Control& c, FaceState s) {
  Look look = DarkLook(s);
  // A hovered device check keeps DarkLook. A disabled one has no plate or edge, only dim ink.
  switch (s) {
    case FaceState::Normal:
      look = {QColor(0x36, 0x36, 0x36), theme::FACE_EDGE, theme::TEXT_DIM};
      break;
    case FaceState::Down:  // taking part in the synchronisation
      look = {theme::RED_DARK, theme::RED_LIGHT, theme::TEXT_BRIGHT};
      break;
    case FaceState::Disable:
      look = {QColor(), QColor(), QColor(0x44, 0x44, 0x44)};
      break;
    default:
      break;
  }
  FillFace(p, c.Rect, theme::FACE_RADIUS, look);
  DrawSymbol(p, c.Icon, SymbolBox(c.Rect, 6), look.Ink);
}

}  // namespace skingen::faces

/*
 * Draws the static art of a layout. DrawArt picks the drawing by the art's kind: rounded or plain
 * fills in theme colours, text, the logo or the keyboard picture. The keyboard picture starts from
 * a body rectangle sized from the target rect. A unit width and a row height taken from that body
 * place a column of macro keys and six rows of keys, each row scaled to 15 units. The logo and
 * keyboard drawers save and restore the painter, so the caller's pen, brush and hints survive
 * them.
 */
#include "art.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <vector>

#include "painter_kit.h"
#include "theme.h"

namespace skingen {

namespace {

// Font sizes follow the rect's height: at 20 px the bold part is 14 px and the light part 9 px. In
// small rects they are held at no less than 10 and 8 px.
void DrawLogo(QPainter& p, const QRect& rect) {
  QFont bold = SkinFont(std::max(10, rect.height() * 7 / 10), true);
  bold.setItalic(true);
  QFont light = SkinFont(std::max(8, rect.height() * 9 / 20), true);
  light.setLetterSpacing(QFont::AbsoluteSpacing, 2.0);
  p.save();
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setFont(bold);
  p.setPen(theme::RED);
  const QString brand = QStringLiteral("R36");
  p.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, brand);
  // The second word begins 8 px after the measured width of the first, so it follows the bold text
  // whatever its font.
  const int brandWidth = QFontMetrics(bold).horizontalAdvance(brand);
  p.setFont(light);
  p.setPen(theme::TEXT);
  p.drawText(rect.adjusted(brandWidth + 8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("PLUS"));
  p.restore();
}

// The pen and brush set here stay on the painter, so a caller that draws something else afterwards
// sets its own.
void DrawKey(QPainter& p, const QRectF& key, const QColor& top, const QColor& edge) {
  QLinearGradient shade(key.topLeft(), key.bottomLeft());
  shade.setColorAt(0.0, Mix(top, theme::TEXT_BRIGHT, 0.08));
  shade.setColorAt(1.0, top);
  p.setPen(QPen(edge, 0.8));
  p.setBrush(shade);
  p.drawRoundedRect(key, 1.5, 1.5);
}

}  // namespace

void DrawKeyboardArt(QPainter& p, const QRect& rect) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  const qreal margin = rect.width() * 0.04;
  const qreal bodyHeight = rect.height() * 0.62;
  // A 4% margin on each side and 62% of the height, centred vertically: a 200×100 rect gives a
  // 184×62 body at x 8.
  const QRectF body(rect.left() + margin, rect.center().y() - bodyHeight / 2, rect.width() - 2 * margin, bodyHeight);

  // Red underglow, as the keyboard lights the desk.
  QRadialGradient glow(QPointF(body.center().x(), body.bottom()), body.width() * 0.55);
  // Alpha falls from 150 at the centre to 0 at the radius, so the glow fades out.
  glow.setColorAt(0.0, QColor(0xB0, 0x14, 0x14, 150));
  glow.setColorAt(1.0, QColor(0xB0, 0x14, 0x14, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  // Drawn before the shell, which covers the ellipse's upper part; only the glow below the body
  // stays visible.
  p.drawEllipse(QRectF(body.left(), body.bottom() - body.height() * 0.25, body.width(), body.height() * 0.6));

  QLinearGradient shell(body.topLeft(), body.bottomLeft());
  shell.setColorAt(0.0, QColor(0x30, 0x30, 0x30));
  shell.setColorAt(1.0, QColor(0x16, 0x16, 0x16));
  p.setPen(QPen(QColor(0x5A, 0x5A, 0x5A), 1.0));
  p.setBrush(shell);
  p.drawRoundedRect(body, 4, 4);

  // Keys: a column of four macro keys, then six rows over 15 units, then a thin red trim.
  const qreal pad = body.height() * 0.08;
  // The width holds three pads (left, after the macro column, right) and 16.2 units; the macro
  // column takes 1.1 of them and the rows 15. For a 184×62 body, pad ≈ 4.96 and unit ≈ 10.44.
  const qreal unit = (body.width() - 3 * pad) / 16.2;
  const qreal row = (body.height() - 2 * pad) / 6.0;
  // At least 0.8 px, so keys stay apart when the picture is small.
  const qreal gap = std::max(0.8, unit * 0.12);
  const QColor keyTop(0x3A, 0x3A, 0x3A);
  const QColor keyEdge(0x12, 0x12, 0x12);
  for (int i = 0; i < 4; ++i) {
    // Each macro key is 1.25 rows tall and starts at pad + row × (1 + 1.25 i). The first key is
    // level with the second row, and the fourth ends at the bottom of the sixth.
    const QRectF key(body.left() + pad, body.top() + pad + (i + 1) * row * 1.25 - row * 0.25, unit * 1.1 - gap,
                     row * 1.25 - gap);
    DrawKey(p, key, theme::RED_DARK, theme::RED_LIGHT);
  }
  const qreal left = body.left() + 2 * pad + unit * 1.1;
  // Width of each key of a row in units; the rows add up to 15 units.
  static const std::vector<std::vector<qreal>> ROWS = {
      {1, 0.5, 1, 1, 1, 1, 0.5, 1, 1, 1, 1, 0.5, 1, 1, 1, 1},
      {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2},
      {1.5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1.5},
      {1.75, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2.25},
      {2.25, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2.75},
      {1.25, 1.25, 1.25, 6.25, 1.25, 1.25, 1.25, 1.25},
  };
  for (std::size_t r = 0; r < ROWS.size(); ++r) {
    qreal x = left;
    const qreal y = body.top() + pad + static_cast<qreal>(r) * row;
    // The factor brings each row to 15 units. The top row sums to 14.5, so its widths grow by
    // 15/14.5 ≈ 1.034; the others already sum to 15.
    const qreal scale = 15.0 / [&] {
      qreal sum = 0;
      for (qreal w : ROWS[r]) sum += w;
      return sum;
    }();
    for (std::size_t k = 0; k < ROWS[r].size(); ++k) {
      const qreal width = ROWS[r][k] * scale * unit;
      // Half-unit entries of the top row are the gaps between key groups.
      if (r == 0 && ROWS[r][k] == 0.5) {
        // A gap still moves x on by its scaled width.
        x += width;
        continue;
      }
      // Each key is shortened by the gap at its right and bottom, so neighbours never touch.
      DrawKey(p, QRectF(x, y, width - gap, row - gap), keyTop, keyEdge);
      x += width;
    }
  }
  p.setPen(Qt::NoPen);
  p.setBrush(theme::RED);
  // The trim is drawn last, over the shell: inset 6 px at each side, 1.2 px tall and 2 px above
  // the body's bottom.
  p.drawRect(QRectF(body.left() + 6, body.bottom() - 2.0, body.width() - 12, 1.2));
  p.restore();
}

// Each case returns right after drawing. LINE and V_LINE share a plain fill; the rect alone makes
// the line horizontal or vertical.
void DrawArt(QPainter& painter, const Art& art) {
  switch (art.Kind) {
    case ArtKind::PANEL:
      FillRounded(painter, art.Rect, 6, theme::PANEL, theme::PANEL_EDGE);
      return;
    case ArtKind::WELL:
      FillRounded(painter, art.Rect, 3, theme::WELL, theme::WELL_EDGE);
      return;
    case ArtKind::LINE:
    case ArtKind::V_LINE:
      painter.fillRect(art.Rect, theme::SEPARATOR);
      return;
    case ArtKind::ACCENT:
      painter.fillRect(art.Rect, theme::RED);
      return;
    case ArtKind::TEXT:
      // Text without a valid colour is drawn in TEXT_DIM.
      DrawText(painter, art.Rect, art.Text, art.FontPixels, art.Bold,
               art.Colour.isValid() ? art.Colour : theme::TEXT_DIM, art.Align);
      return;
    case ArtKind::LOGO:
      DrawLogo(painter, art.Rect);
      return;
    case ArtKind::KEYBOARD:
      DrawKeyboardArt(painter, art.Rect);
      return;
  }
}

}  // namespace skingen

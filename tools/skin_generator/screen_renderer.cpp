/*
 * Paints the pictures of one screen from its layout in a fixed order: the ground, the window
 * header, the static art, each control in the requested look, and then the window border over all
 * of them; finally it replaces pure white. The mask is computed pixel by pixel from the same
 * rounded shape that InsideWindowShape tests.
 */
#include "screen_renderer.h"

#include <QPainter>
#include <algorithm>

#include "art.h"
#include "painter_kit.h"
#include "theme.h"

namespace skingen {

namespace {

QColor BackgroundOf(const Screen& screen) {
  // A screen without a valid background colour uses the theme's background.
  return screen.Background.isValid() ? screen.Background : theme::BACKGROUND;
}

void DrawWindowFrame(QPainter& p, const Screen& screen) {
  const QRect all(QPoint(0, 0), screen.Size);
  // A header height of zero or less draws neither the header nor the red rule; otherwise a 2-pixel
  // red line sits just under the header.
  if (screen.HeaderHeight > 0) {
    p.fillRect(QRect(0, 0, all.width(), screen.HeaderHeight), theme::HEADER);
    p.fillRect(QRect(0, screen.HeaderHeight, all.width(), 2), theme::RED);
  }
}

void DrawWindowBorder(QPainter& p, const Screen& screen) {
  const QRect all(QPoint(0, 0), screen.Size);
  FillRounded(p, all, screen.CornerRadius, QColor(), theme::BORDER);
}

}  // namespace

QImage RenderState(const Screen& screen, FaceState state, const FaceOptions& options) {
  QImage image = NewPicture(screen.Size, BackgroundOf(screen));
  {
    QPainter painter(&image);
    if (screen.IsWindow) DrawWindowFrame(painter, screen);
    for (const Art& art : screen.Arts) DrawArt(painter, art);
    for (const Control& control : screen.Controls) DrawControlFace(painter, control, state, options);
    if (screen.IsWindow) DrawWindowBorder(painter, screen);
  }
  ClearKeyWhite(image);
  return image;
}

bool InsideWindowShape(const Screen& screen, int x, int y) {
  const double r = screen.CornerRadius;
  const double px = x + 0.5;
  const double py = y + 0.5;
  // The nearest point of the rectangle shrunk by the radius; inside when within the radius.
  const double cx = std::clamp(px, r, screen.Size.width() - r);
  const double cy = std::clamp(py, r, screen.Size.height() - r);
  return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
}

QImage RenderMask(const Screen& screen) {
  QImage mask = NewPicture(screen.Size, theme::MASK_KEY);
  const QRgb inside = theme::MASK_INSIDE.rgb();
  for (int y = 0; y < mask.height(); ++y) {
    // Rows are read as 32-bit pixels, which relies on the format NewPicture gives.
    auto* row = reinterpret_cast<QRgb*>(mask.scanLine(y));
    for (int x = 0; x < mask.width(); ++x)
      if (InsideWindowShape(screen, x, y)) row[x] = inside;
  }
  return mask;
}

void ClearKeyWhite(QImage& image) {
  const QRgb white = qRgb(0xFF, 0xFF, 0xFF);
  const QRgb grey = qRgb(0xFE, 0xFE, 0xFE);
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((row[x] & 0x00FFFFFF) == (white & 0x00FFFFFF)) row[x] = grey;
  }
}

}  // namespace skingen

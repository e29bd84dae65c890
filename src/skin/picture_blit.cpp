/*
 * Draws into 24-bit Pictures: rectangle copies, fills, keyed overlays, a hue bar and a tint of
 * near-white pixels. Every drawing routine clips its rectangle against the pictures through
 * Intersect and PictureBounds, or their own bounds in CopyRectFrom, before touching Bgr.
 * PixelOffset and PutColor assume coordinates already inside. Colours are given as 0x00BBGGRR and
 * stored as B, G, R bytes.
 */
#include "skin/picture_blit.h"

#include <algorithm>
#include <cstring>

namespace r36 {

namespace {

std::size_t PixelOffset(const Picture& picture, int x, int y) {
  return (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.Width) + static_cast<std::size_t>(x)) * 3;
}

// The hue of one step of the 768-step spectrum: a falling and a rising channel per third.
std::uint32_t HueColor(int step) {
  // Step 300 gives third 1, rise 44 and fall 211: green 44, blue 211. The clamps keep a step of
  // 768 at full red.
  const int third = std::clamp(step / 256, 0, 2);
  const auto rise = static_cast<std::uint32_t>(std::clamp(step - third * 256, 0, 255));
  const std::uint32_t fall = 255 - rise;
  switch (third) {
    case 0:
      return fall | rise << 16;  // red falls, blue rises
    case 1:
      return rise << 8 | fall << 16;  // blue falls, green rises
    default:
      return rise | fall << 8;  // green falls, red rises
  }
}

}  // namespace

SkinRect Intersect(const SkinRect& a, const SkinRect& b) {
  SkinRect out{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
               std::min(a.Bottom, b.Bottom)};
  // When the overlap is empty, a default SkinRect is returned instead of crossed edges.
  if (out.Empty()) return {};
  return out;
}

SkinRect PictureBounds(const Picture& picture) {
  // An empty picture has empty bounds, so any rectangle cut against it is empty and nothing is
  // drawn.
  if (picture.Empty()) return {};
  return {0, 0, picture.Width, picture.Height};
}

void PutColor(Picture& picture, int x, int y, std::uint32_t color) {
  const std::size_t at = PixelOffset(picture, x, y);
  // Blue sits in bits 16..23 of the colour and goes to byte 0.
  picture.Bgr[at] = static_cast<std::uint8_t>(color >> 16);
  picture.Bgr[at + 1] = static_cast<std::uint8_t>(color >> 8);
  picture.Bgr[at + 2] = static_cast<std::uint8_t>(color);
}

void CopyRectFrom(Picture& dst, const SkinRect& dstRect, const Picture& src, int srcX, int srcY) {
  if (src.Empty() || dst.Empty()) return;
  // Cut the destination to both pictures, with the source mapped onto it.
  const long long dx = static_cast<long long>(srcX) - dstRect.Left;
  const long long dy = static_cast<long long>(srcY) - dstRect.Top;
  // Source x is destination x plus dx, so -dx keeps the source at 0 or above and src.Width - dx
  // keeps it below the source width. With dstRect {10,10,50,50} and srcX 0, dx is -10 and
  // destination column 10 reads source column 0.
  const long long left = std::max<long long>({dstRect.Left, 0, -dx});
  const long long top = std::max<long long>({dstRect.Top, 0, -dy});
  const long long right = std::min<long long>({dstRect.Right, dst.Width, src.Width - dx});
  const long long bottom = std::min<long long>({dstRect.Bottom, dst.Height, src.Height - dy});
  if (right <= left || bottom <= top) return;
  // Each clipped row is contiguous in both pictures, so it moves with one memcpy.
  const auto bytes = static_cast<std::size_t>(right - left) * 3;
  for (long long y = top; y < bottom; ++y) {
    std::memcpy(&dst.Bgr[PixelOffset(dst, static_cast<int>(left), static_cast<int>(y))],
                &src.Bgr[PixelOffset(src, static_cast<int>(left + dx), static_cast<int>(y + dy))], bytes);
  }
}

void CopyRect(Picture& dst, const Picture& src, const SkinRect& rect) {
  // Source and destination use the same coordinates.
  CopyRectFrom(dst, rect, src, rect.Left, rect.Top);
}

void FillRect(Picture& dst, const SkinRect& rect, std::uint32_t color) {
  const SkinRect cut = Intersect(rect, PictureBounds(dst));
  for (int y = cut.Top; y < cut.Bottom; ++y)
    for (int x = cut.Left; x < cut.Right; ++x) PutColor(dst, x, y, color);
}

void DrawKeyed(Picture& dst, int x, int y, const Picture& src, std::uint32_t keyColor) {
  if (src.Empty()) return;
  const SkinRect place{x, y, x + src.Width, y + src.Height};
  const SkinRect cut = Intersect(place, PictureBounds(dst));
  for (int row = cut.Top; row < cut.Bottom; ++row) {
    for (int col = cut.Left; col < cut.Right; ++col) {
      // The cut lies inside place, so col - x and row - y stay inside src; pixels equal to
      // keyColor leave the destination as it was.
      const std::uint32_t color = src.ColorAt(col - x, row - y);
      if (color != keyColor) PutColor(dst, col, row, color);
    }
  }
}

void PaintHueBar(Picture& dst, const SkinRect& rect) {
  const SkinRect cut = Intersect(rect, PictureBounds(dst));
  if (cut.Empty()) return;
  // The step comes from the full rect width, not the cut, so the whole spectrum spans the
  // rectangle; width 256 gives 3 steps a column.
  const float step = 768.0f / static_cast<float>(rect.Width());
  float position = 0.0f;
  // Starts at rect.Left so that clipped columns still advance the position and visible columns
  // keep their colours.
  for (int x = rect.Left; x < cut.Right; ++x) {
    if (x >= cut.Left) PutColor(dst, x, cut.Top, HueColor(static_cast<int>(position)));
    position += step;
  }
  // Only the top row is computed; the other rows are copies of it.
  const std::size_t rowStart = PixelOffset(dst, cut.Left, cut.Top);
  const auto bytes = static_cast<std::size_t>(cut.Width()) * 3;
  for (int y = cut.Top + 1; y < cut.Bottom; ++y)
    std::memcpy(&dst.Bgr[PixelOffset(dst, cut.Left, y)], &dst.Bgr[rowStart], bytes);
}

void TintWhite(Picture& dst, const SkinRect& rect, std::uint32_t color) {
  const SkinRect cut = Intersect(rect, PictureBounds(dst));
  for (int y = cut.Top; y < cut.Bottom; ++y) {
    for (int x = cut.Left; x < cut.Right; ++x) {
      const std::size_t at = PixelOffset(dst, x, y);
      // Each of B, G and R must reach 230, so near-white pixels such as 240, 240, 235 take the
      // colour and all others stay.
      if (dst.Bgr[at] >= 230 && dst.Bgr[at + 1] >= 230 && dst.Bgr[at + 2] >= 230) PutColor(dst, x, y, color);
    }
  }
}

}  // namespace r36

/*
 * Lays out a scroll bar along one axis, finds the part under a point, and maps a part and a look
 * to a cell of the scroll-bar picture. ScrollBarParts builds the rectangles that ScrollBarHit then
 * tests, while ScrollBarCell depends only on part, direction and look.
 */
#include "skin/scroll_bar_geometry.h"

#include <algorithm>
#include <cstdint>

namespace r36 {

namespace {

// a × b ÷ c rounded to the nearest, as the thumb's measures have always been computed; -1
// for c = 0.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const std::int64_t product = static_cast<std::int64_t>(a) * b;
  const std::int64_t half = (c > 0 ? c : -c) / 2;
  // Halves round away from zero: MulDiv(7, 1, 2) is 4 and MulDiv(-7, 1, 2) is -4.
  return static_cast<int>((product >= 0) == (c > 0) ? (product + half) / c : (product - half) / c);
}

SkinRect Span(bool vertical, int thickness, int from, int to) {
  return vertical ? SkinRect{0, from, thickness, to} : SkinRect{from, 0, to, thickness};
}

bool Contains(const SkinRect& r, int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }

}  // namespace

std::array<SkinRect, 5> ScrollBarParts(int length, int thickness, bool vertical, int arrowLength, ScrollRange range) {
  // On a short bar each arrow shrinks to half of it, so the arrows never overlap: length 30 with
  // arrowLength 18 gives two arrows of 15 and no track.
  const int arrow = std::min(arrowLength, length / 2);
  const int trackStart = arrow;
  const int trackLength = std::max(0, length - 2 * arrow);
  const int span = range.Max - range.Min + 1;
  // Example: length 100, arrows 18, Min 0, Max 99, Page 10, Position 45 give a track of 64, a
  // thumb of 6 and 90 steps, so the thumb starts at 18 + 29 = 47. A span of 0 makes MulDiv return
  // -1, which the clamp turns into 0.
  int thumbLength = std::clamp(MulDiv(trackLength, range.Page, span), 0, trackLength);
  const int steps = range.Max - range.Page - range.Min + 1;
  int thumbStart = trackStart;
  // When the page covers the whole range, the thumb stays at the track's start.
  if (steps > 0)
    thumbStart +=
        std::clamp(MulDiv(range.Position - range.Min, trackLength - thumbLength, steps), 0, trackLength - thumbLength);
  if (range.Page <= 0 || span <= 0) thumbLength = 0;
  std::array<SkinRect, 5> parts;
  parts[FIRST_ARROW] = Span(vertical, thickness, 0, arrow);
  parts[TRACK_BEFORE] = Span(vertical, thickness, trackStart, thumbStart);
  parts[THUMB] = Span(vertical, thickness, thumbStart, thumbStart + thumbLength);
  parts[TRACK_AFTER] = Span(vertical, thickness, thumbStart + thumbLength, trackStart + trackLength);
  parts[SECOND_ARROW] = Span(vertical, thickness, length - arrow, length);
  return parts;
}

ScrollPart ScrollBarHit(const std::array<SkinRect, 5>& parts, int length, int thickness, bool vertical, int x, int y) {
  if (!Contains(Span(vertical, thickness, 0, length), x, y)) return NO_PART;
  for (ScrollPart part : {FIRST_ARROW, SECOND_ARROW, TRACK_BEFORE, TRACK_AFTER})
    if (Contains(parts[part], x, y)) return part;
  // With a non-negative arrowLength and a zero-length thumb, the arrows and tracks together cover
  // the whole bar, so THUMB is not returned.
  return THUMB;
}

SkinRect ScrollBarCell(ScrollPart part, bool vertical, ScrollLook look) {
  int column = 0;
  switch (part) {
    case FIRST_ARROW:
      column = 0;
      break;
    case SECOND_ARROW:
      column = 1;
      break;
    case THUMB:
      column = 2;
      break;
    default:
      column = 3;
      break;
  }
  if (!vertical) column += 4;
  const int row = static_cast<int>(look);
  // Example: THUMB, horizontal, pressed gives column 6 and row 2, the cell {108, 36, 126, 54}.
  // Both tracks and NO_PART use column 3.
  return {column * SCROLL_CELL, row * SCROLL_CELL, (column + 1) * SCROLL_CELL, (row + 1) * SCROLL_CELL};
}

}  // namespace r36

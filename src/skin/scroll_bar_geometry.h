#pragma once
// The parts of a skinned scroll bar (two arrows, the track before and after the thumb, the
// thumb), where the pointer is on it, and which cell of the scroll-bar picture draws a part:
// a grid of 18 × 18 cells, 8 columns (vertical bar 0-3, horizontal bar 4-7: first arrow,
// second arrow, thumb, track) and 3 rows (normal, hot, pressed).

#include <array>

#include "skin/skin_button.h"

namespace r36 {

enum ScrollPart { FIRST_ARROW = 0, TRACK_BEFORE = 1, THUMB = 2, TRACK_AFTER = 3, SECOND_ARROW = 4, NO_PART = 5 };
enum ScrollLook { LOOK_NORMAL = 0, LOOK_HOT = 1, LOOK_PRESSED = 2 };

inline constexpr int SCROLL_CELL = 18;
inline constexpr int SCROLL_PICTURE_MIN_WIDTH = 8 * SCROLL_CELL;
inline constexpr int SCROLL_PICTURE_MIN_HEIGHT = 3 * SCROLL_CELL;

struct ScrollRange {
  int Min = 0;
  int Max = 0;
  int Page = 0;
  int Position = 0;
};

// The five parts' rectangles in bar coordinates (the bar's own rectangle starts at 0, 0).
std::array<SkinRect, 5> ScrollBarParts(int length, int thickness, bool vertical, int arrowLength, ScrollRange range);
// The part under (x, y): outside the bar NO_PART; then the arrows and the tracks; else the
// thumb.
ScrollPart ScrollBarHit(const std::array<SkinRect, 5>& parts, int length, int thickness, bool vertical, int x, int y);
// The picture cell that draws `part` in `look`.
SkinRect ScrollBarCell(ScrollPart part, bool vertical, ScrollLook look);

}  // namespace r36

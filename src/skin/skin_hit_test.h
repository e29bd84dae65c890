#pragma once
// Whether a point lies in an area of a control. A slanted control is a parallelogram-like
// shape: at the top row its left edge is shifted by the left slant and its right edge by
// the right slant, and the shift falls linearly towards the bottom row. Edges are computed
// in 64 bits so that no rectangle or slant from a skin file can overflow.

#include "skin/skin_button.h"

namespace r36 {

// The columns [Left, Right) of one row of a slanted rectangle.
struct RowSpan {
  long long Left = 0;
  long long Right = 0;
};

// The span of row y (Top <= y < Bottom) of rect with the given slants.
RowSpan SlantedRow(const SkinRect& rect, int leftSlant, int rightSlant, int y);

// The hit test of a rectangle with slants; an empty rectangle never hits.
bool HitRect(const SkinRect& rect, int leftSlant, int rightSlant, int x, int y);

// The hit test of one area of a control. The main area of an unslanted control also
// counts its linked rectangle when linked hits are on.
bool HitTest(const TSkinButton& button, SkinArea area, int x, int y);

}  // namespace r36

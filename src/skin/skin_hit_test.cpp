/*
 * Decides whether a window point lies in an area of a control. HitTest passes the area's rectangle
 * and the control's slants to HitRect, which handles slanted shapes in three steps: it rejects
 * rows outside the rectangle, then columns outside the widest span any row can have, and only then
 * asks SlantedRow for the exact columns of that row. The main area of an unslanted control with
 * linked hits also counts a hit inside its linked rectangle, limited to the linked control's main
 * area when there is one.
 */
#include "skin/skin_hit_test.h"

#include <algorithm>
#include <cmath>

namespace r36 {

namespace {

// The edge at row y: the top-row edge is edge + slant, and the shift falls linearly with
// the distance to the bottom. (bottom - y) * slant stays below 2^63 for 32-bit inputs.
long long SlantedEdge(int edge, int slant, int top, int bottom, int y) {
  // Example: edge 10, slant 4, top 0, bottom 8. Row 0 gives trunc(10 + 4 + 0.5) = 14, row 4 gives
  // trunc(10 + 2 + 0.5) = 12, and row 7 gives trunc(10 + 0.5 + 0.5) = 11.
  if (slant == 0) return edge;
  const long long toBottom = static_cast<long long>(bottom) - y;
  const double height = static_cast<double>(static_cast<long long>(bottom) - top);
  const double shift = static_cast<double>(toBottom * slant) / height;
  return static_cast<long long>(std::trunc(static_cast<double>(edge) + shift + 0.5));
}

bool Inside(const SkinRect& rect, int x, int y) {
  return x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom;
}

}  // namespace

RowSpan SlantedRow(const SkinRect& rect, int leftSlant, int rightSlant, int y) {
  return {SlantedEdge(rect.Left, leftSlant, rect.Top, rect.Bottom, y),
          SlantedEdge(rect.Right, rightSlant, rect.Top, rect.Bottom, y)};
}

bool HitRect(const SkinRect& rect, int leftSlant, int rightSlant, int x, int y) {
  if (rect.Empty()) return false;
  if (leftSlant == 0 && rightSlant == 0) return Inside(rect, x, y);
  if (y < rect.Top || y >= rect.Bottom) return false;
  // A negative left slant moves the outer left edge left, and a positive right slant moves the
  // outer right edge right, so this box holds every row's span.
  const long long outerLeft = std::min<long long>(rect.Left, static_cast<long long>(rect.Left) + leftSlant);
  const long long outerRight = std::max<long long>(rect.Right, static_cast<long long>(rect.Right) + rightSlant);
  if (x < outerLeft || x >= outerRight) return false;
  const RowSpan row = SlantedRow(rect, leftSlant, rightSlant, y);
  return x >= row.Left && x < row.Right;
}

bool HitTest(const TSkinButton& button, SkinArea area, int x, int y) {
  const HitArea* hit = button.Area(area);
  if (hit == nullptr) return false;
  if (HitRect(hit->Rect(), button.LeftSlant, button.RightSlant, x, y)) return true;
  if (area != SkinArea::MAIN || button.HasSlants() || !button.LinkedHit) return false;
  if (button.LinkedRect.Empty() || !Inside(button.LinkedRect, x, y)) return false;
  return button.LinkedControl == nullptr || Inside(button.LinkedControl->MainArea.Rect(), x, y);
}

}  // namespace r36

#include "skin/window_placement.h"

namespace r36 {

namespace {

// One axis: start at the area's edge or centred in it, then kept within the screen; the
// screen's start wins over its end when the window is larger than the screen.
int PlaceOnAxis(int areaStart, int areaLength, int length, bool centre, int screenStart, int screenEnd) {
  long long position = areaStart;
  if (centre) position += (static_cast<long long>(areaLength) - length) / 2;
  if (position + length > screenEnd) position = static_cast<long long>(screenEnd) - length;
  if (position < screenStart) position = screenStart;
  return static_cast<int>(position);
}

}  // namespace

std::optional<SkinPoint> PlaceInArea(const SkinRect& area, bool centre, int width, int height, const SkinRect& screen) {
  if (area.Width() <= 0 || area.Height() <= 0) return std::nullopt;
  return SkinPoint{PlaceOnAxis(area.Left, area.Width(), width, centre, screen.Left, screen.Right),
                   PlaceOnAxis(area.Top, area.Height(), height, centre, screen.Top, screen.Bottom)};
}

}  // namespace r36

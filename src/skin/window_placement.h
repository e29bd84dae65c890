#pragma once
// Where a skinned window goes when it is placed over an area of the desktop: at the
// area's top-left corner or centred in it, then kept on the screen.

#include <optional>

#include "skin/skin_button.h"
#include "skin/skin_owner.h"

namespace r36 {

// The top-left corner for a window of width x height placed in `area` (screen
// coordinates), centred in it when `centre` is set. A window reaching past the right or
// bottom edge of `screen` is moved back onto it, and one left of or above the screen
// starts at the screen's edge, so that a window larger than the screen shows its top-left
// part. Nothing when the area has no positive width and height: the window stays put.
std::optional<SkinPoint> PlaceInArea(const SkinRect& area, bool centre, int width, int height, const SkinRect& screen);

}  // namespace r36

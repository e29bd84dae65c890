#pragma once
// Static art of the layouts: panels, lines, fixed texts, the logo and the keyboard.

#include <QPainter>

#include "layout.h"

namespace skingen {

void DrawArt(QPainter& painter, const Art& art);

// The R36 Plus seen from above, its four macro keys in red; also the device picture of
// the main screen.
void DrawKeyboardArt(QPainter& painter, const QRect& rect);

}  // namespace skingen

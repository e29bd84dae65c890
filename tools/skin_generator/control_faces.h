#pragma once
// The face of each control kind in each look. Captions are not drawn: the program sets
// them at run time; only fixed labels of the layout are.

#include <QPainter>

#include "layout.h"

namespace skingen {

struct FaceOptions {
  // The update button's look when updates are available (its "-1" pictures).
  bool UpdatesAvailable = false;
};

void DrawControlFace(QPainter& painter, const Control& control, FaceState state, const FaceOptions& options = {});

}  // namespace skingen

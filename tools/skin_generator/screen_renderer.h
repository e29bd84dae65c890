#pragma once
// Draws the pictures of one screen: a state picture shows the background, the static art
// and every control in that look; the mask gives the window its rounded corners.

#include <QImage>

#include "control_faces.h"
#include "layout.h"

namespace skingen {

QImage RenderState(const Screen& screen, FaceState state, const FaceOptions& options = {});

// Key colour (white) outside the window's rounded shape, black inside.
QImage RenderMask(const Screen& screen);

// Whether the pixel centre of (x, y) lies inside the rounded window shape.
bool InsideWindowShape(const Screen& screen, int x, int y);

// Replaces pure white, which the windows treat as see-through, with the nearest grey.
void ClearKeyWhite(QImage& image);

}  // namespace skingen

#pragma once
// The drawing of the individual control kinds, split by family; DrawControlFace picks one.

#include <QPainter>

#include "control_faces.h"
#include "layout.h"

namespace skingen::faces {

// Push buttons and their relatives (button_faces.cpp).
void Button(QPainter& p, const Control& c, FaceState s);
void Flat(QPainter& p, const Control& c, FaceState s);
void Dropdown(QPainter& p, const Control& c, FaceState s);
void Tab(QPainter& p, const Control& c, FaceState s);
void Icon(QPainter& p, const Control& c, FaceState s);
void Assign(QPainter& p, const Control& c, FaceState s);
void Extension(QPainter& p, const Control& c, FaceState s);
void UpdateTool(QPainter& p, const Control& c, FaceState s, bool updatesAvailable);
void DeviceCheck(QPainter& p, const Control& c, FaceState s);

// Controls that show or take a value (value_faces.cpp).
void Check(QPainter& p, const Control& c, FaceState s);
void Radio(QPainter& p, const Control& c, FaceState s);
void Field(QPainter& p, const Control& c, FaceState s);
void List(QPainter& p, const Control& c, FaceState s);
void Slider(QPainter& p, const Control& c, FaceState s);
void Progress(QPainter& p, const Control& c, FaceState s);
void Spin(QPainter& p, const Control& c, FaceState s);
void Swatch(QPainter& p, const Control& c, FaceState s);
void Cell(QPainter& p, const Control& c, FaceState s);

}  // namespace skingen::faces

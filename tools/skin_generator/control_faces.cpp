#include "control_faces.h"

#include "face_parts.h"

namespace skingen {

void DrawControlFace(QPainter& painter, const Control& control, FaceState state, const FaceOptions& options) {
  // A hidden control shows what lies under it: the background and the static art.
  if (state == FaceState::Hide) return;
  switch (control.Kind) {
    case ControlKind::Button:
      return faces::Button(painter, control, state);
    case ControlKind::Flat:
      return faces::Flat(painter, control, state);
    case ControlKind::Dropdown:
      return faces::Dropdown(painter, control, state);
    case ControlKind::Tab:
      return faces::Tab(painter, control, state);
    case ControlKind::Icon:
      return faces::Icon(painter, control, state);
    case ControlKind::Assign:
      return faces::Assign(painter, control, state);
    case ControlKind::Extension:
      return faces::Extension(painter, control, state);
    case ControlKind::UpdateTool:
      return faces::UpdateTool(painter, control, state, options.UpdatesAvailable);
    case ControlKind::DeviceCheck:
      return faces::DeviceCheck(painter, control, state);
    case ControlKind::Check:
      return faces::Check(painter, control, state);
    case ControlKind::Radio:
      return faces::Radio(painter, control, state);
    case ControlKind::Field:
      return faces::Field(painter, control, state);
    case ControlKind::List:
      return faces::List(painter, control, state);
    case ControlKind::Slider:
      return faces::Slider(painter, control, state);
    case ControlKind::Progress:
      return faces::Progress(painter, control, state);
    case ControlKind::Spin:
      return faces::Spin(painter, control, state);
    case ControlKind::Swatch:
      return faces::Swatch(painter, control, state);
    case ControlKind::Cell:
      return faces::Cell(painter, control, state);
    case ControlKind::Label:
    case ControlKind::Placeholder:
    case ControlKind::Picture:
      return;
  }
}

}  // namespace skingen

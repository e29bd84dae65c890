/*
 * Picks the drawing for a control's kind from the faces functions and passes the state on. Only
 * the update tool also takes an option, which chooses its badge. Nothing is drawn for a control in
 * the Hide state, nor for the LABEL, PLACEHOLDER and PICTURE kinds.
 */
#include "control_faces.h"

#include "face_parts.h"

namespace skingen {

void DrawControlFace(QPainter& painter, const Control& control, FaceState state, const FaceOptions& options) {
  // A hidden control shows what lies under it: the background and the static art.
  if (state == FaceState::Hide) return;
  switch (control.Kind) {
    case ControlKind::BUTTON:
      return faces::Button(painter, control, state);
    case ControlKind::FLAT:
      return faces::Flat(painter, control, state);
    case ControlKind::DROPDOWN:
      return faces::Dropdown(painter, control, state);
    case ControlKind::TAB:
      return faces::Tab(painter, control, state);
    case ControlKind::ICON:
      return faces::Icon(painter, control, state);
    case ControlKind::ASSIGN:
      return faces::Assign(painter, control, state);
    case ControlKind::EXTENSION:
      return faces::Extension(painter, control, state);
    case ControlKind::UPDATE_TOOL:
      // Only this face reads the options; the default FaceOptions draws it without a badge.
      return faces::UpdateTool(painter, control, state, options.UpdatesAvailable);
    case ControlKind::DEVICE_CHECK:
      return faces::DeviceCheck(painter, control, state);
    case ControlKind::CHECK:
      return faces::Check(painter, control, state);
    case ControlKind::RADIO:
      return faces::Radio(painter, control, state);
    case ControlKind::FIELD:
      return faces::Field(painter, control, state);
    case ControlKind::LIST:
      return faces::List(painter, control, state);
    case ControlKind::SLIDER:
      return faces::Slider(painter, control, state);
    case ControlKind::PROGRESS:
      return faces::Progress(painter, control, state);
    case ControlKind::SPIN:
      return faces::Spin(painter, control, state);
    case ControlKind::SWATCH:
      return faces::Swatch(painter, control, state);
    case ControlKind::CELL:
      return faces::Cell(painter, control, state);
    case ControlKind::LABEL:
    // These kinds have no face; their area keeps what the background and static art put there.
    case ControlKind::PLACEHOLDER:
    case ControlKind::PICTURE:
      return;
  }
}

}  // namespace skingen

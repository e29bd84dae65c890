/*
 * Builds the popup request for a dialog's menu button, with the anchor moved from screen-relative
 * to desktop coordinates.
 */
#include "app/dialogs/dialog_menu.h"

#include "skin/skin_control_role.h"

namespace r36 {

PopupRequest MenuUnder(const TSkinButton& button, SkinPoint origin, std::vector<PopupItem> items) {
  // An auto-sized button anchors on its base rectangle, and any other button on its main area.
  SkinRect anchor = button.AutoSize ? button.BaseRect : button.MainArea.Rect();
  anchor.Left += origin.X;
  anchor.Right += origin.X;
  anchor.Top += origin.Y;
  anchor.Bottom += origin.Y;
  return PopupRequest{std::move(items), anchor, false, anchor.Width(), AccessibleName(button)};
}

}  // namespace r36

#pragma once
// Where a dialog's menu opens: under its button, as wide as the button.

#include <vector>

#include "app/dialogs/popup_request.h"
#include "skin/skin_model.h"

namespace r36 {

// `origin` is the dialog screen's top-left corner on the desktop.
PopupRequest MenuUnder(const TSkinButton& button, SkinPoint origin, std::vector<PopupItem> items);

}  // namespace r36

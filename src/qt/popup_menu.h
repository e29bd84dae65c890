#pragma once
// The window's popup menus (profiles, languages, devices, key assignment) drawn with Qt in
// the program's dark popup colours.

#include <QWidget>

#include <string>

#include "app/shell_platform.h"

namespace r36 {

// Shows the menu at the request's anchor and waits for the user; the chosen leaf's tag, or
// -1 when the menu was dismissed. Items without a font of their own use `windowFont`.
int RunPopupMenu(const PopupRequest& request, const std::string& windowFont, QWidget* parent);

}  // namespace r36

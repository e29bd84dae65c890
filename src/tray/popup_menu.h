#pragma once
// The window's popup menus (profiles, languages, devices, key assignment) drawn with Qt in
// the program's dark popup colours.

#include <QWidget>

#include <functional>
#include <string>

#include "app/shell_platform.h"

namespace r36 {

struct MenuFonts {
  std::string Face;  // the window's font
  // For the language menu: the font of the language with this tag.
  std::function<std::string(int tag)> FaceFor;
};

// Shows the menu at the request's anchor and waits for the user; the chosen leaf's tag, or
// -1 when the menu was dismissed.
int RunPopupMenu(const PopupRequest& request, const MenuFonts& fonts, QWidget* parent);

}  // namespace r36

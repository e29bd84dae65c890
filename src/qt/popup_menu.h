#pragma once
// The window's popup menus (profiles, languages, devices, key assignment), drawn by the
// program in its popup colours.

#include <QWidget>

#include <functional>
#include <string>

#include "app/shell_platform.h"
#include "qt/popup_menu_style.h"

namespace r36 {

// Told true just before a menu opens and false once it has closed.
using PopupNotify = std::function<void(bool open)>;

// Shows the menu at the request's anchor and waits for the user; the chosen leaf's tag, or
// -1 when the menu was dismissed. Items without a font of their own use `windowFont`.
int RunPopupMenu(const PopupRequest& request, const std::string& windowFont, QWidget* parent, const PopupNotify& notify,
                 const PopupMenuColours& colours = {});

}  // namespace r36

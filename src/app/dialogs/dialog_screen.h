#pragma once
// A screen of a core dialog: built from a skin file of the skins folder on the dialog's
// window, in the window's font, its control events going to `handler`.

#include <memory>
#include <string>
#include <string_view>

#include "app/dialogs/dialog_desktop.h"
#include "skin/skin_model.h"

namespace r36 {

// Null when the file or one of its pictures cannot be read.
std::unique_ptr<TSkin> BuildDialogScreen(DialogDesktop& desktop, const std::string& skinsFolder,
                                         std::string_view skinFile, SkinEventHandler handler);
// The same for a page of the dialog's window.
std::unique_ptr<TSkin> BuildPageScreen(DialogDesktop& desktop, std::string_view page, const std::string& skinsFolder,
                                       std::string_view skinFile, SkinEventHandler handler);

}  // namespace r36

#pragma once
// A screen of a core dialog: built from a skin file of the skins folder on the dialog's
// window, in the window's font, its control events going to `handler`.

#include <memory>
#include <string>
#include <string_view>

#include "app/dialogs/dialog_desktop.h"
#include "base/result.h"
#include "skin/skin_model.h"

namespace r36 {

// An error naming the file when it or one of its pictures cannot be read.
Result<std::unique_ptr<TSkin>> BuildDialogScreen(DialogDesktop& desktop, const std::string& skinsFolder,
                                                 std::string_view skinFile, SkinEventHandler handler);
// The same for a page of the dialog's window; null when it cannot be built.
std::unique_ptr<TSkin> BuildPageScreen(DialogDesktop& desktop, std::string_view page, const std::string& skinsFolder,
                                       std::string_view skinFile, SkinEventHandler handler);

}  // namespace r36

/*
 * Loads a skin screen file with its pictures and creates a TSkin on either the dialog window's
 * environment or a page's environment. Control events go to the given handler, and the window's
 * font face is applied. Dialog screens report the load error, and pages turn failure into null.
 */
#include "app/dialogs/dialog_screen.h"

#include <filesystem>

#include "skin/skin_screen_loader.h"

namespace r36 {

namespace {

Result<std::unique_ptr<TSkin>> BuildScreenOn(SkinEnvironment environment, const std::string& fontFace,
                                             const std::string& skinsFolder, std::string_view skinFile,
                                             SkinEventHandler handler) {
  // The folder and file name are joined by plain concatenation, so the folder must end in a
  // separator.
  auto files = LoadSkinScreen(std::filesystem::path(skinsFolder + std::string(skinFile)));
  if (!files) return Error{files.ErrorText()};
  // The handler is set on this copy of the environment before the skin is created, so the new
  // screen reports to it.
  environment.Handler = std::move(handler);
  auto skin = TSkin::Create(std::move(files).Value().File, std::move(files).Value().Pictures, environment);
  if (!skin) return Error{skin.ErrorText()};
  std::unique_ptr<TSkin> screen = std::move(skin).Value();
  screen->SetSkinFont(fontFace, 1, false);
  return screen;
}

}  // namespace

Result<std::unique_ptr<TSkin>> BuildDialogScreen(DialogDesktop& desktop, const std::string& skinsFolder,
                                                 std::string_view skinFile, SkinEventHandler handler) {
  return BuildScreenOn(desktop.DialogEnvironment(), desktop.DialogFontFace(), skinsFolder, skinFile,
                       std::move(handler));
}

std::unique_ptr<TSkin> BuildPageScreen(DialogDesktop& desktop, std::string_view page, const std::string& skinsFolder,
                                       std::string_view skinFile, SkinEventHandler handler) {
  auto screen =
      BuildScreenOn(desktop.PageEnvironment(page), desktop.DialogFontFace(), skinsFolder, skinFile, std::move(handler));
  // A page's load error is dropped and the caller gets null.
  return screen ? std::move(screen).Value() : nullptr;
}

}  // namespace r36

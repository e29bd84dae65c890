#include "app/dialogs/dialog_screen.h"

#include <filesystem>

#include "skin/skin_screen_loader.h"

namespace r36 {

std::unique_ptr<TSkin> BuildDialogScreen(DialogDesktop& desktop, const std::string& skinsFolder,
                                         std::string_view skinFile, SkinEventHandler handler) {
  auto files = LoadSkinScreen(std::filesystem::path(skinsFolder + std::string(skinFile)));
  if (!files) return nullptr;
  SkinEnvironment environment = desktop.DialogEnvironment();
  environment.Handler = std::move(handler);
  auto skin = TSkin::Create(std::move(files).Value().File, std::move(files).Value().Pictures, environment);
  if (!skin) return nullptr;
  std::unique_ptr<TSkin> screen = std::move(skin).Value();
  screen->SetSkinFont(desktop.DialogFontFace(), 1, false);
  return screen;
}

}  // namespace r36

/*
 * Builds a skin screen in memory from the path of its INI file. LoadSkinScreen first asks the
 * running preload for the screen, and otherwise calls ReadSkinScreen. ReadSkinScreen reads the
 * skin file in the INI's folder and loads the Normal picture, which it cuts into tiles. It then
 * loads each state picture whole and compacts it against those tiles at once, and last loads the
 * colour mask and the arrow pictures. The first picture that fails to decode ends the read with
 * its error text.
 */
#include "skin/skin_screen_loader.h"

#include "skin/picture_file.h"
#include "skin/skin_screen_preload.h"

namespace r36 {

namespace {

Status LoadInto(Picture& picture, const std::string& path) {
  // An empty name is not an error, and the picture is left as it was.
  if (path.empty()) return {};
  auto loaded = LoadPicture(path, 0, 0);
  if (!loaded) return Error{loaded.ErrorText()};
  picture = std::move(loaded).Value();
  return {};
}

}  // namespace

Result<SkinScreenFiles> LoadSkinScreen(const std::filesystem::path& iniPath) {
  if (auto preloaded = SkinScreenPreload::Take(iniPath)) return std::move(*preloaded);
  return ReadSkinScreen(iniPath);
}

Result<SkinScreenFiles> ReadSkinScreen(const std::filesystem::path& iniPath) {
  // A bare file name has no parent path, so the current folder is used; the folder always ends in
  // '/'.
  const std::string folder =
      (iniPath.has_parent_path() ? iniPath.parent_path() : std::filesystem::path(".")).string() + '/';
  auto file = ReadSkinFile(folder, iniPath.filename().string());
  if (!file) return Error{file.ErrorText()};
  SkinScreenFiles screen{std::move(file).Value(), {}};
  const SkinPictureFiles& names = screen.File.Pictures;
  SkinPictures& pictures = screen.Pictures;
  {
    Picture normal;  // whole only until its tiles are made
    if (Status status = LoadInto(normal, names.Normal); !status) return Error{status.ErrorText()};
    // Normal must be tiled before any state picture, because Compact compares against its tiles.
    pictures.Normal = TiledPicture(normal);
  }
  // Each state picture is compacted at once, so that only one whole one is held at a time.
  for (const auto& [look, path] : {std::pair{&pictures.Over, &names.Over},
                                   {&pictures.Down, &names.Down},
                                   {&pictures.Disable, &names.Disable},
                                   {&pictures.Hide, &names.Hide}}) {
    Picture whole;
    if (Status status = LoadInto(whole, *path); !status) return Error{status.ErrorText()};
    *look = StatePicture(std::move(whole));
    // A state picture of another size than Normal stays whole.
    look->Compact(pictures.Normal);
  }
  if (Status status = LoadInto(pictures.ColorMask, names.ColorMask); !status) return Error{status.ErrorText()};
  const auto arrows = ArrowPictureFiles(folder);
  // arrows[i] goes into pictures.Arrows[i], so Arrows needs at least arrows.size() entries.
  for (std::size_t i = 0; i < arrows.size(); ++i)
    if (Status status = LoadInto(pictures.Arrows[i], arrows[i]); !status) return Error{status.ErrorText()};
  return screen;
}

}  // namespace r36

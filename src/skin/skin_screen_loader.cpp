#include "skin/skin_screen_loader.h"

#include "skin/picture_file.h"

namespace r36 {

namespace {

Status LoadInto(Picture& picture, const std::string& path) {
  if (path.empty()) return {};
  auto loaded = LoadPicture(path, 0, 0);
  if (!loaded) return Error{loaded.ErrorText()};
  picture = std::move(loaded).Value();
  return {};
}

}  // namespace

Result<SkinScreenFiles> LoadSkinScreen(const std::filesystem::path& iniPath) {
  const std::string folder = (iniPath.has_parent_path() ? iniPath.parent_path() : std::filesystem::path(".")).string() + '/';
  auto file = ReadSkinFile(folder, iniPath.filename().string());
  if (!file) return Error{file.ErrorText()};
  SkinScreenFiles screen{std::move(file).Value(), {}};
  const SkinPictureFiles& names = screen.File.Pictures;
  SkinPictures& pictures = screen.Pictures;
  for (const auto& [picture, path] : {std::pair{&pictures.Normal, &names.Normal}, {&pictures.Over, &names.Over},
                                      {&pictures.Down, &names.Down}, {&pictures.Disable, &names.Disable},
                                      {&pictures.Hide, &names.Hide}, {&pictures.ColorMask, &names.ColorMask}}) {
    if (Status status = LoadInto(*picture, *path); !status) return Error{status.ErrorText()};
  }
  const auto arrows = ArrowPictureFiles(folder);
  for (std::size_t i = 0; i < arrows.size(); ++i)
    if (Status status = LoadInto(pictures.Arrows[i], arrows[i]); !status) return Error{status.ErrorText()};
  return screen;
}

}  // namespace r36

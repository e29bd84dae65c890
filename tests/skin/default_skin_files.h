#pragma once
// Access to the default skin that the build draws into <build>/skins, for the tests that
// check it the way the program reads it.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/binary_file.h"
#include "base/le_image.h"
#include "skin/bmp_reader.h"
#include "skin/skin_ini.h"
#include "skin/skin_model.h"

namespace r36::test {

inline std::string DefaultSkinsFolder() { return R36_DEFAULT_SKINS_DIR "/"; }
inline std::filesystem::path ProgramFolder() { return R36_PROGRAM_DIR; }

// A picture file as the program reads it, with the depth its header declares.
struct BmpFile {
  Picture Pixels;
  int BitsPerPixel = 0;
};

inline std::optional<BmpFile> ReadBmpFile(const std::filesystem::path& path) {
  const auto bytes = ReadWholeFile(path, 64 * 1024 * 1024);
  if (!bytes) {
    ADD_FAILURE() << path << ": " << bytes.ErrorText();
    return std::nullopt;
  }
  auto picture = DecodeBmp(bytes.Value(), path.string());
  if (!picture) {
    ADD_FAILURE() << picture.ErrorText();
    return std::nullopt;
  }
  const int bits = bytes.Value().size() >= 30 ? GetU16(bytes.Value(), 28) : 0;
  return BmpFile{std::move(picture).Value(), bits};
}

// One screen of the default skin: its file, its Normal picture and the controls built on it.
struct LoadedScreen {
  SkinFile File;
  Picture Normal;
  std::unique_ptr<TSkin> Skin;

  const TSkinButton* Find(std::string_view name) const { return Skin ? Skin->FindButton(name) : nullptr; }
  // The line of a control as written in the file.
  const ButtonPosFields* Line(std::string_view name) const {
    for (const ButtonPosFields& line : File.Ini.Buttons)
      if (line.Name == name) return &line;
    return nullptr;
  }
};

inline std::optional<LoadedScreen> LoadDefaultScreen(std::string_view iniName) {
  auto file = ReadSkinFile(DefaultSkinsFolder(), iniName);
  if (!file) {
    ADD_FAILURE() << file.ErrorText();
    return std::nullopt;
  }
  auto normal = ReadBmpFile(file.Value().Pictures.Normal);
  if (!normal) return std::nullopt;
  LoadedScreen screen{file.Value(), normal->Pixels, nullptr};
  SkinPictures pictures;
  pictures.Normal = screen.Normal;
  auto skin = TSkin::Create(std::move(file).Value(), std::move(pictures));
  if (!skin) {
    ADD_FAILURE() << skin.ErrorText();
    return std::nullopt;
  }
  screen.Skin = std::move(skin).Value();
  return std::optional<LoadedScreen>(std::move(screen));
}

}  // namespace r36::test

#pragma once
// Reads a skin screen the way the program does: the INI file, then its pictures and the
// arrow pictures beside it.

#include <filesystem>
#include <string_view>

#include "base/result.h"
#include "skin/skin_model.h"

namespace r36 {

struct SkinScreenFiles {
  SkinFile File;
  SkinPictures Pictures;
};

// Fails when the INI file cannot be read, has no Normal picture, or a picture it names
// exists but cannot be decoded. Takes the screen from a running preload when it has it.
Result<SkinScreenFiles> LoadSkinScreen(const std::filesystem::path& iniPath);

// The same, always from the files.
Result<SkinScreenFiles> ReadSkinScreen(const std::filesystem::path& iniPath);

}  // namespace r36

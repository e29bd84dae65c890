#pragma once
// The files the program keeps in its configuration folder, by name: exports and other
// writes chosen by the user must not land on one of them.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"

namespace r36 {

// The settings files, the five profiles, the macro store and the lighting settings.
std::vector<std::string> StoredFileNames();

// The name of the stored file of `configFolder` that `path` leads to, however it is spelt
// (relative, "..", symbolic or hard links); nothing when it leads to none.
std::optional<std::string> StoredFileAt(const std::filesystem::path& configFolder, const std::filesystem::path& path);

// An error naming the stored file `path` would overwrite; success for any other path.
Status RefuseStoredFile(const std::filesystem::path& configFolder, const std::filesystem::path& path);

}  // namespace r36

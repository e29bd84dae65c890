/*
 * Lists the names of the files kept in the configuration folder and checks a path chosen by the
 * user against each of them. IsSameFile compares the files themselves, not the path text.
 */
#include "macro/stored_file_names.h"

#include "base/same_file.h"
#include "device/light_sync_settings.h"
#include "device/profile_store.h"
#include "macro/macro_files.h"
#include "text/main_settings.h"

namespace r36 {

std::vector<std::string> StoredFileNames() {
  std::vector<std::string> names = {MAIN_SETTINGS_FILE, PROFILE_SETTINGS_FILE};
  // A ProfileStore over an empty path is built only to ask for the profile file names, and only
  // the filename part of each is kept.
  const ProfileStore profiles{std::filesystem::path()};
  for (int i = 0; i < PROFILE_COUNT; ++i) names.push_back(profiles.ProfileFileName(i).filename().string());
  names.emplace_back(MACRO_STORE_FILE);
  names.emplace_back(LIGHT_SYNC_FILE);
  return names;
}

std::optional<std::string> StoredFileAt(const std::filesystem::path& configFolder, const std::filesystem::path& path) {
  for (const std::string& name : StoredFileNames())
    if (IsSameFile(path, configFolder / name)) return name;
  return std::nullopt;
}

Status RefuseStoredFile(const std::filesystem::path& configFolder, const std::filesystem::path& path) {
  const auto name = StoredFileAt(configFolder, path);
  // No stored file matched, so an empty Status, meaning success, is returned.
  if (!name) return {};
  return Error{path.string() + " is the program's own " + *name + "; choose another file"};
}

}  // namespace r36

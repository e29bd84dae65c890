/*
 * Checks the configuration folder's files without changing them. Each expected file name is paired
 * with a checker: the main settings, the profile settings, one file per profile, the macro store
 * and the light settings, reported in that order. A file that does not exist is reported missing
 * and its checker is not run. For any other file, the checker's text decides the result: an empty
 * text is valid, and any other text means damaged and becomes the detail.
 */
#include "app/stored_files_check.h"

#include <functional>

#include "base/binary_file.h"
#include "base/ini_file.h"
#include "device/light_sync_settings.h"
#include "device/profile_store.h"
#include "macro/macro_files.h"
#include "text/main_settings.h"

namespace r36 {

namespace {

// Each checker answers an empty text for a valid file or what is wrong with it.
using Checker = std::function<std::string(const std::filesystem::path&)>;

std::string CheckMainSettings(const std::filesystem::path& path) {
  const auto ini = IniFile::Load(path);
  return ini ? std::string() : ini.ErrorText();
}

std::string CheckProfileSettings(const std::filesystem::path& path) {
  const auto ini = IniFile::Load(path);
  if (!ini) return ini.ErrorText();
  const auto value = ini.Value().ReadString("Setting", "ActiveProfile");
  // The active profile must be named and accepted by ParseProfileIndex; nothing else in the file
  // is looked at.
  if (!value || value->empty()) return path.string() + ": [Setting] ActiveProfile is missing";
  if (!ParseProfileIndex(*value)) return path.string() + ": ActiveProfile \"" + *value + "\" is not a profile 0-4";
  return {};
}

std::string CheckProfile(const std::filesystem::path& path) {
  const auto profile = ReadProfileFile(path);
  return profile ? std::string() : profile.ErrorText();
}

std::string CheckMacroStore(const std::filesystem::path& path) {
  // The macro store is read with the fixed size MACRO_STORE_FILE_SIZE before it is parsed, and a
  // failed read already counts as damage.
  const auto bytes = ReadFixedFile(path, MACRO_STORE_FILE_SIZE);
  if (!bytes) return bytes.ErrorText();
  const auto store = MacroStoreFromImage(bytes.Value(), path.string());
  return store ? std::string() : store.ErrorText();
}

std::string CheckLightSync(const std::filesystem::path& path) {
  const auto bytes = ReadFixedFile(path, LIGHT_SYNC_FILE_SIZE);
  if (!bytes) return bytes.ErrorText();
  const auto settings = ParseLightSync(bytes.Value(), path.string());
  return settings ? std::string() : settings.ErrorText();
}

}  // namespace

std::vector<StoredFileCheck> CheckStoredFiles(const std::filesystem::path& configFolder) {
  std::vector<std::pair<std::string, Checker>> files = {
      {MAIN_SETTINGS_FILE, CheckMainSettings},
      {PROFILE_SETTINGS_FILE, CheckProfileSettings},
  };
  const ProfileStore profiles(configFolder);
  // Profile file names come from ProfileStore for this folder, so they are the names the devices
  // use; only the name part is kept and joined to the folder below.
  for (int i = 0; i < PROFILE_COUNT; ++i)
    files.emplace_back(profiles.ProfileFileName(i).filename().string(), CheckProfile);
  files.emplace_back(MACRO_STORE_FILE, CheckMacroStore);
  files.emplace_back(LIGHT_SYNC_FILE, CheckLightSync);

  std::vector<StoredFileCheck> checks;
  for (const auto& [name, check] : files) {
    const std::filesystem::path path = configFolder / name;
    std::error_code ec;
    // With the error_code overload, a failure to check also yields false, so such a file is
    // reported missing.
    if (!std::filesystem::exists(path, ec)) {
      checks.push_back({name, StoredFileState::MISSING, {}});
      continue;
    }
    std::string problem = check(path);
    checks.push_back({name, problem.empty() ? StoredFileState::VALID : StoredFileState::DAMAGED, std::move(problem)});
  }
  return checks;
}

const char* StoredFileStateName(StoredFileState state) {
  switch (state) {
    case StoredFileState::VALID:
      return "valid";
    case StoredFileState::MISSING:
      return "missing";
    // Any state other than VALID or MISSING is named damaged.
    default:
      return "damaged";
  }
}

}  // namespace r36

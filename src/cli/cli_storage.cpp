/*
 * Loads stored profiles and the macro store for r36ctl commands, turning problems into stderr
 * warnings or errors. ReadProfiles only reads, leaving absent or unreadable profiles at the
 * store's defaults. LoadProfilesForChange uses the store's own loading and stops only when the
 * configuration folder is not a directory. Both make the active profile the current one.
 */
#include "cli/cli_storage.h"

#include <iostream>

#include "base/binary_file.h"
#include "base/ini_file.h"
#include "macro/macro_files.h"

namespace r36::cli {

namespace {

void Warn(const Status& status) {
  if (!status.Ok()) std::cerr << "r36ctl: warning: " << status.ErrorText() << "\n";
}

// A settings file that fails to load, a value that is not a number, or one outside
// 0..PROFILE_COUNT-1 all give profile 0.
int ReadActiveProfile(const std::filesystem::path& configFolder) {
  const auto ini = IniFile::Load(configFolder / PROFILE_SETTINGS_FILE);
  if (!ini) return 0;
  return ParseNumber(ini.Value().ReadString("Setting", "ActiveProfile", "0"), 0, PROFILE_COUNT - 1).value_or(0);
}

}  // namespace

// The command line counts from 1: "3" gives 2, while "0" is refused because the lowest accepted
// value is 1.
std::optional<int> ParseProfileNumber(std::string_view text) {
  const auto number = ParseNumber(text, 1, PROFILE_COUNT);
  if (!number) return std::nullopt;
  return *number - 1;
}

ProfileStore ReadProfiles(const CliContext& context) {
  ProfileStore store(context.ConfigFolder);
  for (int i = 0; i < PROFILE_COUNT; ++i) {
    const std::filesystem::path path = store.ProfileFileName(i);
    std::error_code ec;
    // An error from exists counts as a missing file, so that slot keeps the default profile.
    if (!std::filesystem::exists(path, ec)) continue;
    auto profile = ReadProfileFile(path);
    if (profile)
      store.Profiles[static_cast<std::size_t>(i)] = profile.Value();
    else
      Warn(Error{profile.ErrorText() + "; shown as the default profile"});
  }
  store.ActiveProfile = ReadActiveProfile(context.ConfigFolder);
  store.CurrentProfile = store.ActiveProfile;
  return store;
}

Result<ProfileStore> LoadProfilesForChange(const CliContext& context) {
  ProfileStore store(context.ConfigFolder);
  Warn(store.LoadActiveProfile());
  const Status loaded = store.LoadProfiles(-1);
  // A damaged file was replaced and is only worth a warning; a folder that cannot be
  // written stops the change before anything else happens.
  std::error_code ec;
  if (!std::filesystem::is_directory(context.ConfigFolder, ec)) return Error{loaded.ErrorText()};
  Warn(loaded);
  store.CurrentProfile = store.ActiveProfile;
  return store;
}

void NoteKeyboardKeepsOldKeys(const ProfileStore& store, int index) {
  if (index != store.ActiveProfile) return;
  std::cerr << "r36ctl: profile " << index + 1
            << " is saved; the keyboard runs it and still holds its old keys until 'r36ctl apply'\n";
}

Result<MacroStore> ReadMacroStore(const CliContext& context) {
  const std::filesystem::path path = MacroStorePath(context.ConfigFolder);
  std::error_code ec;
  // Failing to check for the file also gives an empty store.
  if (!std::filesystem::exists(path, ec)) return MacroStore();
  const auto bytes = ReadFixedFile(path, MACRO_STORE_FILE_SIZE);
  if (!bytes) return Error{bytes.ErrorText()};
  auto store = MacroStoreFromImage(bytes.Value(), path.string());
  if (!store) return Error{store.ErrorText() + " (remove it to start with an empty store)"};
  return store;
}

}  // namespace r36::cli

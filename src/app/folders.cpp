/*
 * Works out the skins and configuration folders from a FolderEnvironment. SystemFolderEnvironment
 * fills it from the running program, its environment variables and the file system, so the same
 * rules can run on a made-up environment too.
 */
#include "app/folders.h"

#include <cstdlib>
#include <filesystem>

#include "base/system_helpers.h"

namespace r36 {

namespace {

std::string WithTrailingSlash(std::string folder) {
  // Empty text stays empty instead of becoming the root "/".
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

std::optional<std::string> NonEmpty(const FolderEnvironment& env, const char* name) {
  auto value = env.GetEnv(name);
  // A variable set to empty text counts as unset.
  if (value && value->empty()) return std::nullopt;
  return value;
}

}  // namespace

std::string DataFolderOf(const std::string& programFolder) {
  const std::filesystem::path data = std::filesystem::path(programFolder) / R36_DATADIR_FROM_BINDIR;
  return WithTrailingSlash(data.lexically_normal().string());
}

FolderEnvironment SystemFolderEnvironment() {
  const std::string programFolder = GetProgramFolder();
  return FolderEnvironment{
      programFolder,
      DataFolderOf(programFolder),
      [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (value == nullptr) return std::nullopt;
        return std::string(value);
      },
      [](const std::string& path) {
        std::error_code ec;
        // The error_code overload makes an unreadable path read as no folder instead of throwing.
        return std::filesystem::is_directory(path, ec);
      },
  };
}

std::string SkinsFolder(const FolderEnvironment& env) {
  const std::string beside = env.ProgramFolder + "skins/";
  // An empty program folder is skipped so "skins/" is never taken relative to the working folder.
  if (!env.ProgramFolder.empty() && env.IsDirectory(beside)) return beside;
  return env.DataFolder + "skins/";
}

std::string ConfigFolder(const FolderEnvironment& env) {
  if (auto explicitFolder = NonEmpty(env, "R36PLUS_CONFIG_DIR")) return WithTrailingSlash(*explicitFolder);
  const std::string portable = env.ProgramFolder + "config/";
  if (!env.ProgramFolder.empty() && env.IsDirectory(portable)) return portable;
  // Relative XDG paths are invalid and ignored, as the base directory rules say.
  if (auto xdg = NonEmpty(env, "XDG_CONFIG_HOME"); xdg && xdg->front() == '/')
    return WithTrailingSlash(*xdg) + "r36plus/";
  if (auto home = NonEmpty(env, "HOME")) return WithTrailingSlash(*home) + ".config/r36plus/";
  return {};
}

}  // namespace r36

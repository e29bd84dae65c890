#pragma once
// Where the program finds its skins and keeps its configuration. Folder texts end with "/".
//   skins:  <exe dir>/skins/ when it exists, else <prefix>/share/r36plus/skins/, where the
//           prefix is the one the program is installed in (found from <exe dir>, not
//           compiled in, so that a moved or staged installation works)
//   config: $R36PLUS_CONFIG_DIR; else <exe dir>/config/ when it exists (a portable copy);
//           else $XDG_CONFIG_HOME/r36plus/ (default ~/.config/r36plus/)

#include <functional>
#include <optional>
#include <string>

namespace r36 {

struct FolderEnvironment {
  std::string ProgramFolder;  // with trailing "/"
  std::string DataFolder;     // installed data, <prefix>/share/r36plus/
  std::function<std::optional<std::string>(const char* name)> GetEnv;
  std::function<bool(const std::string& path)> IsDirectory;
};

FolderEnvironment SystemFolderEnvironment();

// <prefix>/share/r36plus/ for a program installed in <prefix>/bin/.
std::string DataFolderOf(const std::string& programFolder);

std::string SkinsFolder(const FolderEnvironment& env);
// Empty text when no rule gives a folder (no HOME and no XDG_CONFIG_HOME).
std::string ConfigFolder(const FolderEnvironment& env);

}  // namespace r36

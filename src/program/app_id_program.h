#pragma once
// The program behind a window's application id (a Wayland app id or an X11 class), found
// through the desktop entries of the XDG data folders, as a desktop finds a window's icon.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace r36 {

struct ProgramSearch {
  // The folders whose applications/ subfolder holds desktop entries, the first one
  // winning where two hold an entry of the same id: $XDG_DATA_HOME, then $XDG_DATA_DIRS.
  std::vector<std::filesystem::path> DataFolders;
  // The colon-separated folders that command names are looked up in ($PATH).
  std::string SearchPath;
};

// The folders and search path of this process's environment, with the XDG defaults.
ProgramSearch ProgramSearchOfProcess();

// The executable that starts `exec` (an Exec= value): its first word after "env" and the
// variables it sets, looked up on the search path; for "flatpak run ID" the launcher
// Flatpak exports for ID (in the bin folder beside `dataFolder`, or on the search path).
// Empty text when there is none.
std::string ProgramOfExec(std::string_view exec, const std::filesystem::path& dataFolder, const ProgramSearch& search);

// The program of the desktop entry that a window of `appId` belongs to: the entry whose
// StartupWMClass is `appId`, else the entry named `appId`.desktop, else a Flatpak entry
// that runs `appId` (all ignoring case). Without one, `appId` itself as a command on the
// search path. Empty text when nothing matches.
std::string ProgramOfAppId(std::string_view appId, const ProgramSearch& search);

}  // namespace r36

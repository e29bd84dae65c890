#pragma once
// "config_main.ini": the shell's one setting, the language choice.

#include <filesystem>

#include "base/result.h"

namespace r36 {

inline constexpr const char* MAIN_SETTINGS_FILE = "config_main.ini";

// [Setting] Language; -1 (follow the system language) when missing or unreadable.
int ReadLanguageIndex(const std::filesystem::path& configFolder);
Status SaveLanguageIndex(const std::filesystem::path& configFolder, int languageIndex);

}  // namespace r36

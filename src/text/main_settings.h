#pragma once
// "config_main.ini": the shell's settings: the language choice, and the notices given once.

#include <filesystem>
#include <string>
#include <string_view>

#include "base/result.h"

namespace r36 {

inline constexpr const char* MAIN_SETTINGS_FILE = "config_main.ini";

// [Setting] Language; -1 (follow the system language) when missing or unreadable.
int ReadLanguageIndex(const std::filesystem::path& configFolder);
Status SaveLanguageIndex(const std::filesystem::path& configFolder, int languageIndex);

// [Notices] NAME: what the notice NAME was last given about (such as the thing it names),
// so that it is given again only about something else; empty when never given.
std::string ReadNoticeGiven(const std::filesystem::path& configFolder, std::string_view name);
Status SaveNoticeGiven(const std::filesystem::path& configFolder, std::string_view name, std::string_view about);

}  // namespace r36

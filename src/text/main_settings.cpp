/*
 * Reads and writes two keys of config_main.ini in a given folder through IniFile: the language
 * choice under [Setting] and the notices under [Notices]. Every read loads the file again, and
 * every save writes one value.
 */
#include "text/main_settings.h"

#include <string>

#include "base/ini_file.h"

namespace r36 {

int ReadLanguageIndex(const std::filesystem::path& configFolder) {
  const auto ini = IniFile::Load(configFolder / MAIN_SETTINGS_FILE);
  // A file that cannot be loaded and a missing key both give -1, which Select treats as following
  // the system language.
  if (!ini) return -1;
  return ini.Value().ReadInteger("Setting", "Language", -1);
}

Status SaveLanguageIndex(const std::filesystem::path& configFolder, int languageIndex) {
  return WriteIniValue(configFolder / MAIN_SETTINGS_FILE, "Setting", "Language", std::to_string(languageIndex));
}

std::string ReadNoticeGiven(const std::filesystem::path& configFolder, std::string_view name) {
  const auto ini = IniFile::Load(configFolder / MAIN_SETTINGS_FILE);
  // An unreadable file reads as a notice never given.
  if (!ini) return "";
  return ini.Value().ReadString("Notices", name, "");
}

Status SaveNoticeGiven(const std::filesystem::path& configFolder, std::string_view name, std::string_view about) {
  return WriteIniValue(configFolder / MAIN_SETTINGS_FILE, "Notices", name, about);
}

}  // namespace r36

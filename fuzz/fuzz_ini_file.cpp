// INI files: settings and skins, and the active profile's value as the program reads it.
#include <string_view>

#include "base/ini_file.h"
#include "device/profile_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace r36;
  IniFile ini = IniFile::FromText(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const auto& section : ini.Sections())
    for (const auto& key : ini.Keys(section)) {
      (void)ini.ReadInteger(section, key, -1);
      if (const auto value = ini.ReadString(section, key)) (void)ParseProfileIndex(*value);
    }
  ini.WriteString("Setting", "Language", "1");
  (void)IniFile::FromText(ini.ToText());
  return 0;
}

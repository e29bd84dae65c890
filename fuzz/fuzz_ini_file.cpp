// INI files: settings and skins.
#include <string_view>

#include "base/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace r36;
  IniFile ini = IniFile::FromText(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const auto& section : ini.Sections())
    for (const auto& key : ini.Keys(section)) (void)ini.ReadInteger(section, key, -1);
  ini.WriteString("Setting", "Language", "1");
  (void)IniFile::FromText(ini.ToText());
  return 0;
}

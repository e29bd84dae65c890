#include "platform/uinput/system_layout.h"

#include <gtest/gtest.h>

#include <functional>

namespace r36 {
namespace {

struct SettingsCase {
  std::string Name;
  std::function<std::optional<KeyboardLayoutNames>()> Parse;
  std::optional<KeyboardLayoutNames> Expected;
};

std::string Describe(const std::optional<KeyboardLayoutNames>& names) {
  if (!names) return "(none)";
  return names->Layout + " | " + names->Variant + " | " + names->Options;
}

TEST(SystemLayout, SettingsFilesGiveTheFirstLayout) {
  const std::vector<SettingsCase> cases = {
      {"default keyboard, quoted, two layouts",
       [] {
         return ParseDefaultKeyboard(
             "# KEYBOARD CONFIGURATION FILE\nXKBMODEL=\"pc105\"\nXKBLAYOUT=\"de,us\"\nXKBVARIANT=\"nodeadkeys,\"\n"
             "XKBOPTIONS=\"lv3:ralt_switch,compose:menu\"\n\nBACKSPACE=\"guess\"\n");
       },
       KeyboardLayoutNames{"de", "nodeadkeys", "lv3:ralt_switch,compose:menu"}},
      {"default keyboard, unquoted and single-quoted",
       [] { return ParseDefaultKeyboard("XKBLAYOUT=fr\nXKBVARIANT='bepo'\n#XKBLAYOUT=us\n"); },
       KeyboardLayoutNames{"fr", "bepo", ""}},
      {"default keyboard without a layout", [] { return ParseDefaultKeyboard("XKBMODEL=pc105\nXKBLAYOUT=\"\"\n"); },
       std::nullopt},
      {"GNOME, layout with variant and options",
       [] {
         return ParseGnomeInputSources("[('xkb', 'de+nodeadkeys'), ('xkb', 'us')]\n",
                                       "['lv3:ralt_switch', 'compose:ralt']\n");
       },
       KeyboardLayoutNames{"de", "nodeadkeys", "lv3:ralt_switch,compose:ralt"}},
      {"GNOME, an input method first",
       [] { return ParseGnomeInputSources("[('ibus', 'anthy'), ('xkb', \"fr\")]", "@as []"); },
       KeyboardLayoutNames{"fr", "", ""}},
      {"GNOME, no sources", [] { return ParseGnomeInputSources("@a(ss) []", "@as []"); }, std::nullopt},
      {"GNOME, gsettings missing", [] { return ParseGnomeInputSources("", ""); }, std::nullopt},
      {"kxkbrc",
       [] {
         return ParseKxkbrc(
             "[$Version]\nupdate_info=kxkb.upd:remove-empty-lists\n\n[Layout]\nDisplayNames=,\nLayoutList=ru,us\n"
             "Options=grp:alt_shift_toggle\nResetOldOptions=true\nUse=true\nVariantList=phonetic,\n");
       },
       KeyboardLayoutNames{"ru", "phonetic", "grp:alt_shift_toggle"}},
      {"kxkbrc with layouts not in use", [] { return ParseKxkbrc("[Layout]\nLayoutList=de\nUse=false\n"); },
       std::nullopt},
      {"kxkbrc without layouts", [] { return ParseKxkbrc("[Layout]\nUse=true\n"); }, std::nullopt},
  };
  for (const SettingsCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Describe(c.Parse()), Describe(c.Expected));
  }
}

}  // namespace
}  // namespace r36

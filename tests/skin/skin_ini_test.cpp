/*
 * Checks how a skin ini text becomes a SkinIni: the [SCREEN] keys with their defaults, the ordered
 * list of [BUTTONPOS] lines, and the failure when no Normal picture is named. It also checks how
 * LocateSkin joins a skin folder and a file name into the ini path and the picture folder. Last,
 * it checks how ReadSkinFile reads a file from disk and turns its picture names into full paths
 * beside it. Each parse or read returns a Result that tests true on success and otherwise carries
 * ErrorText.
 */
#include "skin/skin_ini.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_folder.h"

namespace r36 {
namespace {

using test::TempFolder;

// Collects the control names in the order ParseSkinIni kept the lines, so one comparison checks
// both order and duplicates.
std::vector<std::string> NamesOf(const SkinIni& ini) {
  std::vector<std::string> names;
  for (const auto& button : ini.Buttons) names.push_back(button.Name);
  return names;
}

// OffsetX shows that a negative number is accepted and OffsetY that a hexadecimal one is, with
// 0x10 read as 16. TransparentColor packs three comma-separated components into one value:
// 255,0,255 gives 0xFF00FF.
TEST(SkinIni, ReadsEveryScreenKey) {
  const auto ini =
      ParseSkinIni(IniFile::FromText("[SCREEN]\n"
                                     "Normal=main_n.bmp\nOver=main_o.bmp\nDown=main_d.jpg\n"
                                     "Disable=main_x.bmp\nHide=main_h.bmp\nMask=mask.bmp\n"
                                     "ColorMask=cm.bmp\nOffsetX=-3\nOffsetY=0x10\n"
                                     "TransparentColor=255,0,255\n"));
  ASSERT_TRUE(ini) << ini.ErrorText();
  const SkinScreen& s = ini.Value().Screen;
  EXPECT_EQ(s.Normal, "main_n.bmp");
  EXPECT_EQ(s.Over, "main_o.bmp");
  EXPECT_EQ(s.Down, "main_d.jpg");
  EXPECT_EQ(s.Disable, "main_x.bmp");
  EXPECT_EQ(s.Hide, "main_h.bmp");
  EXPECT_EQ(s.Mask, "mask.bmp");
  EXPECT_EQ(s.ColorMask, "cm.bmp");
  EXPECT_EQ(s.OffsetX, -3);
  EXPECT_EQ(s.OffsetY, 16);
  EXPECT_EQ(s.TransparentColor, 0xFF00FFu);
}

// A number that does not parse (ten) or a colour component past 255 leaves the default rather than
// failing the file. An empty [BUTTONPOS] section gives no controls.
TEST(SkinIni, ScreenKeysDefaultWhenMissingOrMalformed) {
  const auto ini =
      ParseSkinIni(IniFile::FromText("[screen]\nnormal=n.bmp\nOffsetX=ten\nTransparentColor=256,0,0\n[BUTTONPOS]\n"));
  ASSERT_TRUE(ini) << ini.ErrorText();
  const SkinScreen& s = ini.Value().Screen;
  EXPECT_EQ(s.Normal, "n.bmp") << "section and key names match without regard to case";
  EXPECT_EQ(s.Over, "");
  EXPECT_EQ(s.Disable, "");
  EXPECT_EQ(s.Mask, "");
  EXPECT_EQ(s.OffsetX, 0);
  EXPECT_EQ(s.OffsetY, 0);
  EXPECT_FALSE(s.TransparentColor);
  EXPECT_TRUE(ini.Value().Buttons.empty());
}

// Each text fails: one has no Normal key even though it has a usable button line, one has an empty
// Normal value, and one has no text at all. Each error mentions the missing key.
TEST(SkinIni, WithoutNormalThereIsNoScreen) {
  for (const char* text : {"[SCREEN]\nOver=o.bmp\n[BUTTONPOS]\nb1=Close,620,4,20,20\n", "[SCREEN]\nNormal=\n", ""}) {
    const auto ini = ParseSkinIni(IniFile::FromText(text));
    ASSERT_FALSE(ini) << text;
    EXPECT_NE(ini.ErrorText().find("Normal"), std::string::npos);
  }
}

// Keys are not sorted, so z stays before a as in the file. ONCE after the name sets a flag, and a
// space before a number is accepted. Three numbers, an empty name or a zero height drop the line.
// Eight numbers add a text rectangle whose last value lands in Th.
TEST(SkinIni, ButtonLinesKeepFileOrderAndSkipUnusableOnes) {
  const auto ini =
      ParseSkinIni(IniFile::FromText("[SCREEN]\nNormal=n.bmp\n"
                                     "[BUTTONPOS]\n"
                                     "z=Zeta,10,10,20,20\n"
                                     "a=Alpha,ONCE, 40,10,20,20\n"
                                     "bad1=Short,620,4,20\n"
                                     "bad2=,620,4,20,20\n"
                                     "bad3=Flat,620,4,20,0\n"
                                     "m=Mid,70,10,20,20,75,12,10,8\n"
                                     "twin=Zeta,100,10,20,20\n"));
  ASSERT_TRUE(ini) << ini.ErrorText();
  EXPECT_EQ(NamesOf(ini.Value()), (std::vector<std::string>{"Zeta", "Alpha", "Mid", "Zeta"}))
      << "a repeated control name is kept; lookups find the first";
  EXPECT_TRUE(ini.Value().Buttons[1].Once());
  EXPECT_EQ(ini.Value().Buttons[2].Th, 8);
}

// Only the first of repeated keys counts, and key matching ignores case, so B1 repeats b1 and its
// Third control is dropped.
TEST(SkinIni, ARepeatedKeyIsReadOnceFromItsFirstLine) {
  const auto ini =
      ParseSkinIni(IniFile::FromText("[SCREEN]\nNormal=n.bmp\nNormal=other.bmp\n"
                                     "[BUTTONPOS]\nb1=First,1,1,5,5\nb2=Second,10,1,5,5\nB1=Third,20,1,5,5\n"));
  ASSERT_TRUE(ini) << ini.ErrorText();
  EXPECT_EQ(ini.Value().Screen.Normal, "n.bmp");
  EXPECT_EQ(NamesOf(ini.Value()), (std::vector<std::string>{"First", "Second"}));
}

// Folder and Name are the arguments to LocateSkin; Path and Directory are the expected IniPath and
// PictureFolder.
struct JoinCase {
  const char* Folder;
  const char* Name;
  const char* Path;
  const char* Directory;
};

class SkinPathTest : public testing::TestWithParam<JoinCase> {};

// No separator is inserted: skins plus main.ini gives skinsmain.ini. Backslashes in the name
// become slashes, and the picture folder is the ini path up to and including its last slash, or
// empty when there is no slash.
TEST_P(SkinPathTest, JoinsByPlainConcatenation) {
  const JoinCase& c = GetParam();
  const SkinLocation location = LocateSkin(c.Folder, c.Name);
  EXPECT_EQ(location.IniPath, c.Path);
  EXPECT_EQ(location.PictureFolder, c.Directory);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SkinPathTest,
    testing::Values(JoinCase{"/opt/r36/skins/", "skin_main.ini", "/opt/r36/skins/skin_main.ini", "/opt/r36/skins/"},
                    JoinCase{"/opt/r36/skins/", "R36\\skin_key.ini", "/opt/r36/skins/R36/skin_key.ini",
                             "/opt/r36/skins/R36/"},
                    JoinCase{"/opt/r36/skins/", "R36/a\\b.ini", "/opt/r36/skins/R36/a/b.ini", "/opt/r36/skins/R36/a/"},
                    JoinCase{"skins", "main.ini", "skinsmain.ini", ""}, JoinCase{"", "main.ini", "main.ini", ""}));

// Lines end in CRLF here. Picture names are joined to the folder of the ini file, not to the skin
// folder, and a backslash in a picture name also becomes a slash.
TEST(SkinFile, ReadsAFileInASubfolderWithPicturesBesideIt) {
  TempFolder temp;
  std::filesystem::create_directory(temp / "R36");
  temp.WriteText("R36/skin_key.ini",
                 "[SCREEN]\r\nNormal=key_n.bmp\r\nOver=pics\\key_o.bmp\r\nMask=mask.bmp\r\n"
                 "[BUTTONPOS]\r\nb1=Macro Button1,10,20,30,40\r\n");
  // The trailing slash is needed because the join only concatenates.
  const std::string folder = temp.Path().string() + "/";

  const auto file = ReadSkinFile(folder, "R36\\skin_key.ini");
  ASSERT_TRUE(file) << file.ErrorText();
  const SkinFile& f = file.Value();
  EXPECT_EQ(f.Location.IniPath, folder + "R36/skin_key.ini");
  EXPECT_EQ(f.Pictures.Normal, folder + "R36/key_n.bmp");
  EXPECT_EQ(f.Pictures.Over, folder + "R36/pics/key_o.bmp");
  EXPECT_EQ(f.Pictures.Mask, folder + "R36/mask.bmp");
  EXPECT_EQ(f.Pictures.Down, "") << "a picture not given stays empty, not the bare folder";
  ASSERT_EQ(f.Ini.Buttons.size(), 1u);
  EXPECT_EQ(f.Ini.Buttons[0].Name, "Macro Button1");
}

// A missing file, a file without a Normal picture and a folder named like an ini file all fail,
// and each error contains the full joined path.
TEST(SkinFile, ErrorsNameTheFile) {
  TempFolder temp;
  temp.WriteText("empty.ini", "[SCREEN]\n[BUTTONPOS]\nb1=Close,620,4,20,20\n");
  std::filesystem::create_directory(temp / "folder.ini");
  const std::string folder = temp.Path().string() + "/";

  for (const char* name : {"missing.ini", "empty.ini", "folder.ini"}) {
    const auto file = ReadSkinFile(folder, name);
    ASSERT_FALSE(file) << name;
    EXPECT_NE(file.ErrorText().find(folder + name), std::string::npos) << file.ErrorText();
  }
}

}  // namespace
}  // namespace r36

/*
 * Tests IniFile. Section and key names match without regard to case, and values are trimmed but
 * otherwise kept as written. For repeated keys and sections, reads take the first and writes
 * replace them all. Sections and keys are listed in file order, and Windows line endings and a
 * byte-order mark are accepted. The tests also cover integer parsing, and WriteIniValue and Load
 * on real files, including missing and unreadable ones.
 */
#include <gtest/gtest.h>

#include "base/ini_file.h"
#include "support/temp_folder.h"

namespace r36 {
namespace {

using test::TempFolder;

// The blank after main.bmp must be trimmed, and the quotes and ';' in Caption must be kept.
constexpr std::string_view SKIN =
    "; skin of the main screen\n"
    "[Main]\n"
    "Picture = main.bmp \n"
    "Caption=Profile \"1\" ; not a comment\n"
    "[BUTTONPOS]\n"
    "Zeta=1,2\n"
    "alpha=3,4\n"
    "Mid=5,6\n";

TEST(IniFile, NamesMatchWithoutCaseAndValuesStandAsWritten) {
  const IniFile ini = IniFile::FromText(SKIN);
  EXPECT_EQ(ini.ReadString("main", "PICTURE", ""), "main.bmp");
  EXPECT_EQ(ini.ReadString("MAIN", "caption", ""), "Profile \"1\" ; not a comment");
  EXPECT_EQ(ini.ReadString("Main", "Missing", "fallback"), "fallback");
  EXPECT_FALSE(ini.ReadString("Nowhere", "Picture").has_value());
  EXPECT_TRUE(ini.HasSection("buttonpos"));
}

TEST(IniFile, RepeatedKeysAndSectionsReadTheFirstAndWriteReplacesAll) {
  // [S] and [s] are one section, and k/K are one key. Keys lists each name once, spelled as first
  // seen: k, y, x.
  IniFile ini = IniFile::FromText("[S]\nk=first\nK=second\ny=2\n[s]\nk=third\nx=1\n");
  EXPECT_EQ(ini.ReadString("S", "k", ""), "first");
  EXPECT_EQ(ini.Keys("S"), (std::vector<std::string>{"k", "y", "x"}));
  // The write removes every copy, including "first" and "third". The key is written once, with the
  // spelling given to the write.
  ini.WriteString("s", "K", "new");
  EXPECT_EQ(ini.ReadString("S", "k", ""), "new");
  EXPECT_EQ(ini.ToText().find("first"), std::string::npos);
  EXPECT_EQ(ini.ToText().find("third"), std::string::npos);
  EXPECT_NE(ini.ToText().find("K=new\n"), std::string::npos) << "written without blanks around '='";
}

TEST(IniFile, ReadsFilesWrittenOnWindows) {
  // Byte-order mark and CR LF line ends, as an editor on Windows writes them.
  const IniFile ini = IniFile::FromText("\xEF\xBB\xBF[Setting]\r\nLanguage=1\r\nName=Profil \xC3\xA9\r\n");
  EXPECT_EQ(ini.ReadInteger("Setting", "Language", -1), 1);
  EXPECT_EQ(ini.ReadString("Setting", "Name", ""), "Profil \xC3\xA9");
}

TEST(IniFile, KeysAndSectionsComeInFileOrder) {
  const IniFile ini = IniFile::FromText(SKIN);
  EXPECT_EQ(ini.Keys("ButtonPos"), (std::vector<std::string>{"Zeta", "alpha", "Mid"}));
  // Sections are listed with the spelling of their header as it appears in the file.
  EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"Main", "BUTTONPOS"}));
  EXPECT_TRUE(ini.Keys("Nowhere").empty());
}

struct IntegerCase {
  const char* Text;
  std::optional<int> Value;
};

class IniIntegerTest : public testing::TestWithParam<IntegerCase> {};

// ParseIniInteger gives nullopt for anything it cannot parse, and ReadInteger then returns its
// default, 77. Hexadecimal "0xFFFFFFFF" wraps to -1, but decimal 2147483648 is out of range.
TEST_P(IniIntegerTest, ParsesDecimalAndHexOrFallsBack) {
  EXPECT_EQ(ParseIniInteger(GetParam().Text), GetParam().Value);
  const IniFile ini = IniFile::FromText(std::string("[S]\nK=") + GetParam().Text + "\n");
  EXPECT_EQ(ini.ReadInteger("S", "K", 77), GetParam().Value.value_or(77));
}

INSTANTIATE_TEST_SUITE_P(Cases, IniIntegerTest,
                         testing::Values(IntegerCase{"2", 2}, IntegerCase{"-1", -1}, IntegerCase{"+5", 5},
                                         IntegerCase{"0x1F", 31}, IntegerCase{"$ff", 255},
                                         IntegerCase{"0xFFFFFFFF", -1}, IntegerCase{"2147483647", 2147483647},
                                         IntegerCase{"2147483648", std::nullopt}, IntegerCase{"", std::nullopt},
                                         IntegerCase{"12abc", std::nullopt}, IntegerCase{"--5", std::nullopt},
                                         IntegerCase{"0x-5", std::nullopt}, IntegerCase{"1.5", std::nullopt},
                                         IntegerCase{"0x", std::nullopt}));

TEST(IniFile, WriteIniValueChangesOneKeyAndKeepsTheRest) {
  TempFolder folder;
  folder.WriteText("config_main.ini", SKIN);
  // The names are given in lowercase but still find Main/Picture. The comment line, the other keys
  // and their order must all survive.
  ASSERT_TRUE(WriteIniValue(folder / "config_main.ini", "main", "picture", "other.bmp").Ok());
  const auto ini = IniFile::Load(folder / "config_main.ini");
  ASSERT_TRUE(ini.Ok());
  EXPECT_EQ(ini.Value().ReadString("Main", "Picture", ""), "other.bmp");
  EXPECT_EQ(ini.Value().ReadString("Main", "Caption", ""), "Profile \"1\" ; not a comment");
  EXPECT_EQ(ini.Value().Keys("BUTTONPOS"), (std::vector<std::string>{"Zeta", "alpha", "Mid"}));
  EXPECT_NE(folder.ReadText("config_main.ini").find("; skin of the main screen"), std::string::npos);
}

TEST(IniFile, MissingFileReadsEmptyAndIsCreatedOnWrite) {
  TempFolder folder;
  // A missing file loads successfully as an empty file, so reads fall back to their defaults.
  const auto empty = IniFile::Load(folder / "none.ini");
  ASSERT_TRUE(empty.Ok());
  EXPECT_EQ(empty.Value().ReadInteger("Setting", "Language", -1), -1);
  // Writing to a missing file creates it.
  ASSERT_TRUE(WriteIniValue(folder / "new.ini", "Setting", "Language", "2").Ok());
  EXPECT_EQ(IniFile::Load(folder / "new.ini").Value().ReadInteger("Setting", "Language", -1), 2);
}

TEST(IniFile, UnreadableFileIsAnErrorNamingIt) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "dir.ini");
  // A folder that cannot be read as a file is an error that names it, unlike a missing file, and
  // writing to it fails as well.
  const auto result = IniFile::Load(folder / "dir.ini");
  ASSERT_FALSE(result.Ok());
  EXPECT_NE(result.ErrorText().find("dir.ini"), std::string::npos);
  EXPECT_FALSE(WriteIniValue(folder / "dir.ini", "S", "K", "V").Ok());
}

}  // namespace
}  // namespace r36

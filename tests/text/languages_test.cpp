/*
 * Checks Languages. Select picks the current table from the saved choice index and the system
 * language. GetText answers ids out of range, and calls made before any table is chosen.
 * SetLanguage saves the choice to config_main.ini and calls OnLanguageChanged only when the choice
 * changes. Also covers how locale names map to system language ids. Each test that selects calls
 * SetUp before Select.
 */
#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "text/languages.h"
#include "text/main_settings.h"
#include "text/text_ids.h"

namespace r36 {
namespace {

using test::TempFolder;

// LanguageIndex is the saved choice, with -1 meaning follow the system; CurrentTag is the table
// shown and SystemTag the table matched to System.
struct SelectionCase {
  const char* Name;
  int LanguageIndex;
  SystemLanguageId System;
  int CurrentTag;
  int SystemTag;
};

class SelectionRuleTest : public testing::TestWithParam<SelectionCase> {};

TEST_P(SelectionRuleTest, ChoosesTheTableFromChoiceAndSystem) {
  Languages languages;
  languages.SetUp();
  languages.Select(GetParam().LanguageIndex, GetParam().System);
  ASSERT_NE(languages.Current(), nullptr);
  EXPECT_EQ(languages.Current()->Tag, GetParam().CurrentTag);
  // SystemTable can differ from Current: a German system keeps German as its system table while
  // English is shown.
  EXPECT_EQ(languages.SystemTable()->Tag, GetParam().SystemTag);
}

// In the cases, Chinese sublanguages 3, 4 and 5 also show the traditional table, and sublanguage 0
// the simplified one.
constexpr SystemLanguageId GERMAN{LANG_GERMAN, 1};
constexpr SystemLanguageId TAIWAN{LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL};
constexpr SystemLanguageId PRC{LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED};

// With -1, or an index out of range such as 7, the system language decides. German and Japanese
// systems still show English, and French falls back to English for both tables. A chosen 0, 1 or 2
// shows English, simplified or traditional Chinese whatever the system is.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectionRuleTest,
    testing::Values(
        SelectionCase{"FollowGermanShowsEnglish", -1, GERMAN, LANGUAGE_ENGLISH, LANGUAGE_GERMAN},
        SelectionCase{"FollowJapaneseShowsEnglish", -1, {LANG_JAPANESE, 1}, LANGUAGE_ENGLISH, LANGUAGE_JAPANESE},
        SelectionCase{"FollowTaiwan", -1, TAIWAN, LANGUAGE_CHINESE_TRADITIONAL, LANGUAGE_CHINESE_TRADITIONAL},
        SelectionCase{
            "FollowHongKong", -1, {LANG_CHINESE, 3}, LANGUAGE_CHINESE_TRADITIONAL, LANGUAGE_CHINESE_TRADITIONAL},
        SelectionCase{
            "FollowSingapore", -1, {LANG_CHINESE, 4}, LANGUAGE_CHINESE_TRADITIONAL, LANGUAGE_CHINESE_TRADITIONAL},
        SelectionCase{"FollowMacau", -1, {LANG_CHINESE, 5}, LANGUAGE_CHINESE_TRADITIONAL, LANGUAGE_CHINESE_TRADITIONAL},
        SelectionCase{"FollowPrc", -1, PRC, LANGUAGE_CHINESE_SIMPLIFIED, LANGUAGE_CHINESE_SIMPLIFIED},
        SelectionCase{
            "FollowOtherChinese", -1, {LANG_CHINESE, 0}, LANGUAGE_CHINESE_SIMPLIFIED, LANGUAGE_CHINESE_SIMPLIFIED},
        SelectionCase{"FollowFrenchShowsEnglish", -1, {12, 1}, LANGUAGE_ENGLISH, LANGUAGE_ENGLISH},
        SelectionCase{"OutOfRangeFollowsSystem", 7, PRC, LANGUAGE_CHINESE_SIMPLIFIED, LANGUAGE_CHINESE_SIMPLIFIED},
        SelectionCase{"ChoiceBeatsSystem", 1, GERMAN, LANGUAGE_CHINESE_SIMPLIFIED, LANGUAGE_GERMAN},
        SelectionCase{"EnglishOnTaiwan", 0, TAIWAN, LANGUAGE_ENGLISH, LANGUAGE_CHINESE_TRADITIONAL},
        SelectionCase{"TraditionalOnPrc", 2, PRC, LANGUAGE_CHINESE_TRADITIONAL, LANGUAGE_CHINESE_SIMPLIFIED}),
    [](const auto& param) { return param.param.Name; });

TEST(Languages, GetTextRules) {
  Languages languages;
  // Before SetUp and Select there is no current table, so GetText gives an empty text rather than
  // a bracketed marker.
  EXPECT_EQ(languages.GetText(TEXT_CONFIGURATION), u"") << "no current table yet";
  languages.SetUp();
  languages.Select(0, {});
  EXPECT_EQ(languages.GetText(-1), u"[???]");
  EXPECT_EQ(languages.GetText(327), u"[327]");
  EXPECT_EQ(languages.GetText(100000), u"[100000]");
  EXPECT_EQ(languages.GetText(TEXT_DEVICE_KEY_COMBINATION_FUNCTION), u"Device key combination function");
  // TEXT_2 names row 2, which is empty in every table.
  EXPECT_EQ(languages.GetText(TEXT_2), u"");

  // The free GetText reads the table set by SetActiveLanguages; that table is reset to null at the
  // end, so later tests start without one.
  EXPECT_EQ(GetText(TEXT_DEVICE_KEY_COMBINATION_FUNCTION), u"") << "free function without active languages";
  SetActiveLanguages(&languages);
  EXPECT_EQ(GetText(TEXT_DEVICE_KEY_COMBINATION_FUNCTION), u"Device key combination function");
  SetActiveLanguages(nullptr);
}

TEST(Languages, LanguageCodeFollowsTheCurrentTable) {
  Languages languages;
  // Without a table the code is "EN"; LanguageCode(true) stays "EN" for every choice below.
  EXPECT_EQ(languages.LanguageCode(false), "EN");
  languages.SetUp();
  const std::pair<int, const char*> cases[] = {{0, "EN"}, {1, "ZH-CN"}, {2, "ZH-TW"}};
  for (const auto& [index, code] : cases) {
    languages.Select(index, {});
    EXPECT_EQ(languages.LanguageCode(false), code);
    EXPECT_EQ(languages.LanguageCode(true), "EN");
  }
}

TEST(Languages, SetLanguageSavesOnlyAChangedChoice) {
  TempFolder config;
  Languages languages;
  languages.SetUp();
  // A folder without config_main.ini reads as -1, so the German system decides.
  languages.Select(ReadLanguageIndex(config.Path()), GERMAN);
  ASSERT_EQ(languages.LanguageIndex(), -1) << "missing config_main.ini reads as -1";
  int changes = 0;
  languages.OnLanguageChanged = [&] { ++changes; };

  Status saved;
  // A changed choice makes SetLanguage return true, apply the table, call OnLanguageChanged once
  // and write the index.
  EXPECT_TRUE(languages.SetLanguage(2, config.Path(), &saved));
  EXPECT_TRUE(saved.Ok()) << saved.ErrorText();
  EXPECT_EQ(languages.Current()->Tag, LANGUAGE_CHINESE_TRADITIONAL);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(ReadLanguageIndex(config.Path()), 2);

  // Same choice again: nothing happens and the file is not rewritten.
  config.WriteText("config_main.ini", "[Setting]\nLanguage=2\n; marker\n");
  // The file was rewritten by hand with a marker line; getting it back unchanged shows that a
  // repeated choice writes nothing.
  EXPECT_FALSE(languages.SetLanguage(2, config.Path()));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(config.ReadText("config_main.ini"), "[Setting]\nLanguage=2\n; marker\n");

  EXPECT_TRUE(languages.SetLanguage(0, config.Path()));
  EXPECT_EQ(languages.GetText(TEXT_OK), u"OK");
  EXPECT_EQ(ReadLanguageIndex(config.Path()), 0);
}

TEST(Languages, SavedChoiceWinsOverTheSystemLanguageAtStart) {
  TempFolder config;
  // Lower-case section and key and spaces around "=" still read as 1, and the saved choice beats
  // the Taiwan system.
  config.WriteText("config_main.ini", "[setting]\nlanguage = 1\n");
  Languages languages;
  languages.SetUp();
  languages.Select(ReadLanguageIndex(config.Path()), TAIWAN);
  EXPECT_EQ(languages.Current()->Tag, LANGUAGE_CHINESE_SIMPLIFIED);
  config.WriteText("config_main.ini", "[Setting]\nLanguage=abc\n");
  // A value that is not a number reads as -1.
  EXPECT_EQ(ReadLanguageIndex(config.Path()), -1);
}

TEST(Languages, SaveFailureIsReportedAndTheChoiceStillApplies) {
  TempFolder config;
  Languages languages;
  languages.SetUp();
  languages.Select(-1, {});
  Status saved;
  // The folder does not exist, so the save fails and the error names config_main.ini. SetLanguage
  // still returns true and the shown table changes.
  EXPECT_TRUE(languages.SetLanguage(1, config / "missing-folder", &saved));
  EXPECT_FALSE(saved.Ok());
  EXPECT_NE(saved.ErrorText().find("config_main.ini"), std::string::npos) << saved.ErrorText();
  EXPECT_EQ(languages.Current()->Tag, LANGUAGE_CHINESE_SIMPLIFIED);
}

TEST(SystemLanguage, LocaleNamesMapToLanguageIds) {
  // The part before "_" gives the language. For Chinese the region picks the sublanguage: 1 for
  // TW, 3 HK, 4 SG, 5 MO, and 2 for CN or no region. Other languages get sublanguage 0. French, C,
  // POSIX and empty names give an empty id. Parts after "." or "@" change nothing.
  const std::pair<const char*, SystemLanguageId> cases[] = {{"zh_TW.UTF-8", {LANG_CHINESE, 1}},
                                                            {"zh_HK", {LANG_CHINESE, 3}},
                                                            {"zh_SG.GB2312", {LANG_CHINESE, 4}},
                                                            {"zh_MO", {LANG_CHINESE, 5}},
                                                            {"zh_CN.UTF-8", {LANG_CHINESE, 2}},
                                                            {"zh", {LANG_CHINESE, 2}},
                                                            {"de_AT.UTF-8@euro", {LANG_GERMAN, 0}},
                                                            {"en_US.UTF-8", {LANG_ENGLISH, 0}},
                                                            {"ja_JP.eucJP", {LANG_JAPANESE, 0}},
                                                            {"fr_FR.UTF-8", {}},
                                                            {"C", {}},
                                                            {"", {}},
                                                            {"POSIX", {}}};
  for (const auto& [locale, id] : cases) EXPECT_EQ(LanguageIdFromLocale(locale), id) << locale;
}

}  // namespace
}  // namespace r36

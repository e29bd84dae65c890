/*
 * Checks the built-in language tables and the parser that reads one table from text. Every table
 * holds 327 rows and starts disabled. Its rows 0 to 4 are fixed per language code, with row 2
 * empty and font names in rows 3 and 4, and no row holds a tab or a carriage return. English keeps
 * certain rows exactly, and the other tables differ from English in most rows. ParseLanguageTable
 * takes exactly 327 lines of index, tab and text, each ending in a newline, and resolves backslash
 * escapes.
 */
#include <gtest/gtest.h>

#include <map>

#include "base/utf.h"
#include "text/languages.h"

namespace r36 {
namespace {

using Rows04 = std::array<std::u16string, 5>;

// Rows 0 to 4 by table code; at() throws for a code missing here, which fails the test.
const std::map<std::string_view, Rows04>& ExpectedRows04() {
  static const std::map<std::string_view, Rows04> rows{
      {"en", {u"英文", u"ENGLISH", u"", u"Arial", u"Arial"}},
      {"zh-cn", {u"簡體中文", u"中文(简体)", u"", u"宋体", u"SimSun"}},
      {"zh-tw", {u"繁體中文", u"中文(繁體)", u"", u"微軟正黑體", u"Microsoft JhengHei"}},
      {"ja", {u"日文", u"日本語", u"", u"ＭＳ Ｐゴシック", u"MS PGothic"}},
      {"de", {u"德文", u"DEUTSCH", u"", u"Arial", u"Arial"}}};
  return rows;
}

TEST(BuiltInLanguageTables, EveryTableHasAllRowsWithTheFixedLanguageRows) {
  const auto tables = LoadBuiltInLanguageTables();
  for (const auto& table : tables) {
    SCOPED_TRACE(std::string(table.Code));
    // ASSERT ends the test before the indexing below could run past a short table.
    ASSERT_EQ(table.Rows.size(), 327u);
    EXPECT_FALSE(table.Enabled);
    const Rows04& fixed = ExpectedRows04().at(table.Code);
    for (int row = 0; row < 5; ++row) EXPECT_EQ(table.Rows[static_cast<std::size_t>(row)], fixed[row]) << row;
    for (std::size_t row = 0; row < table.Rows.size(); ++row) {
      // Row 2 is the only row allowed to be empty.
      if (row == 2) continue;
      EXPECT_FALSE(table.Rows[row].empty()) << "row " << row;
      EXPECT_EQ(table.Rows[row].find_first_of(u"\t\r"), std::u16string::npos) << "row " << row;
    }
  }
}

TEST(BuiltInLanguageTables, EnglishRowsAsTheProgramShowsThem) {
  const auto tables = LoadBuiltInLanguageTables();
  const auto& english = tables[LANGUAGE_ENGLISH].Rows;
  EXPECT_EQ(english[5], u"Configuration");
  // Misspellings such as "Combinnation" are kept as the program shows them.
  EXPECT_EQ(english[159], u"Key Combinnation");
  EXPECT_EQ(english[222], u"Device initial…");
  EXPECT_EQ(english[240], u"AT LEAST ONE BUTTON MUST BE \"CLICK\"");
  EXPECT_EQ(english[265], u"Unsupported firmware detected!");
  EXPECT_EQ(english[326], u"Device key combination function");
}

TEST(BuiltInLanguageTables, TranslatedTablesAreTranslations) {
  const auto tables = LoadBuiltInLanguageTables();
  const auto& english = tables[LANGUAGE_ENGLISH].Rows;
  for (int tag = 1; tag < LANGUAGE_COUNT; ++tag) {
    const auto& table = tables[static_cast<std::size_t>(tag)];
    int copies = 0;
    // Counts rows from 5 on that equal the English row; the fixed rows are skipped because their
    // font names may match, as German and English both use Arial.
    for (std::size_t row = 5; row < english.size(); ++row) copies += table.Rows[row] == english[row];
    // Only a handful of words stay as they are in any language ("DPI", "Windows", "OK").
    EXPECT_LE(copies, 8) << table.Code;
    // Row 240 quotes a word; any of the listed quote marks counts, whichever one the language
    // uses.
    EXPECT_NE(table.Rows[240].find_first_of(u"\"「„“"), std::u16string::npos)
        << table.Code << ": row 240 keeps its quoted word";
  }
}

struct ParseCase {
  const char* Name;
  std::string Text;
  const char* Error;  // part of the message, or null for success
};

std::string ValidTable(std::string_view row5) {
  std::string text;
  for (int i = 0; i < 327; ++i) text += std::to_string(i) + "\t" + (i == 5 ? std::string(row5) : "t") + "\n";
  return text;
}

class ParseLanguageTableTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseLanguageTableTest, RejectsMalformedResourcesWithLine) {
  const auto result = ParseLanguageTable(GetParam().Text, "xx");
  if (GetParam().Error == nullptr) {
    EXPECT_TRUE(result.Ok()) << result.ErrorText();
  } else {
    ASSERT_FALSE(result.Ok());
    EXPECT_NE(result.ErrorText().find(GetParam().Error), std::string::npos) << result.ErrorText();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseLanguageTableTest,
    testing::Values(ParseCase{"Valid", ValidTable("ok"), nullptr},
                    ParseCase{"MissingRow", ValidTable("ok").substr(0, ValidTable("ok").rfind("326\t")), "326 rows"},
                    ParseCase{"ExtraRow", ValidTable("ok") + "327\tx\n", "more than 327"},
                    ParseCase{"WrongIndex", "0\ta\n2\tb\n", "xx line 2: expected index 1, found 2"},
                    ParseCase{"NoTab", "0 a\n", "xx line 1"},
                    ParseCase{"BadEscape", ValidTable("a\\tb"), "xx line 6: unknown escape"},
                    ParseCase{"TrailingBackslash", ValidTable("a\\"), "xx line 6: unknown escape"},
                    ParseCase{"NoFinalNewline", "0\ta", "no line end"}),
    [](const auto& param) { return param.param.Name; });

TEST(ParseLanguageTable, ResolvesEscapes) {
  const auto result = ParseLanguageTable(ValidTable("line1\\nline2 \\\\ end"), "xx");
  ASSERT_TRUE(result.Ok());
  EXPECT_EQ(result.Value()[5], u"line1\nline2 \\ end");
}

}  // namespace
}  // namespace r36

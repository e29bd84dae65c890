/*
 * Builds the five built-in language tables from compiled-in text resources. Each LanguageTable
 * starts with its name, code, tag and default charset, disabled and without rows. Load then fills
 * Rows by parsing the resource, using the table's code as the name in messages.
 */
#include <cstdio>
#include <cstdlib>
#include <span>

#include "text/languages.h"

namespace r36 {

namespace res {
extern const std::span<const unsigned char> LangEn;
extern const std::span<const unsigned char> LangZhCn;
extern const std::span<const unsigned char> LangZhTw;
extern const std::span<const unsigned char> LangDe;
extern const std::span<const unsigned char> LangJa;
}  // namespace res

namespace {

// A resource that fails to parse prints the parser's message to stderr and ends the program, so
// every table returned has exactly LANGUAGE_ROW_COUNT rows.
LanguageTable Load(std::span<const unsigned char> resource, LanguageTable table) {
  const std::string_view text(reinterpret_cast<const char*>(resource.data()), resource.size());
  auto rows = ParseLanguageTable(text, table.Code);
  if (!rows) {
    std::fprintf(stderr, "built-in language table damaged: %s\n", rows.ErrorText().c_str());
    std::abort();
  }
  // The parsed rows are moved out of the result instead of being copied.
  table.Rows = std::move(rows).Value();
  return table;
}

}  // namespace

std::array<LanguageTable, LANGUAGE_COUNT> LoadBuiltInLanguageTables() {
  // The order matches the tag constants, English 0 through Japanese 4, so each table's position is
  // its tag.
  return {
      Load(res::LangEn, {"English", "en", LANGUAGE_ENGLISH, ANSI_CHARSET, false, {}}),
      Load(res::LangZhCn, {"Simplified Chinese", "zh-cn", LANGUAGE_CHINESE_SIMPLIFIED, GB2312_CHARSET, false, {}}),
      Load(res::LangZhTw,
           {"Traditional Chinese", "zh-tw", LANGUAGE_CHINESE_TRADITIONAL, CHINESEBIG5_CHARSET, false, {}}),
      Load(res::LangDe, {"German", "de", LANGUAGE_GERMAN, EASTEUROPE_CHARSET, false, {}}),
      Load(res::LangJa, {"Japanese", "ja", LANGUAGE_JAPANESE, SHIFTJIS_CHARSET, false, {}}),
  };
}

}  // namespace r36

#pragma once
// One language's string table: 327 texts shared by index across all languages.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace r36 {

inline constexpr int LANGUAGE_ROW_COUNT = 327;

// Character sets the tables carry as their defaults (Windows font charset numbers).
inline constexpr std::uint8_t ANSI_CHARSET = 0;
inline constexpr std::uint8_t DEFAULT_CHARSET = 1;
inline constexpr std::uint8_t SHIFTJIS_CHARSET = 128;
inline constexpr std::uint8_t GB2312_CHARSET = 134;
inline constexpr std::uint8_t CHINESEBIG5_CHARSET = 136;
inline constexpr std::uint8_t EASTEUROPE_CHARSET = 238;

// Rows 0 to 4 describe the language itself.
inline constexpr int ROW_NAME_IN_CHINESE = 0;
inline constexpr int ROW_OWN_NAME = 1;
inline constexpr int ROW_FONT_LOCAL = 3;
inline constexpr int ROW_FONT_LATIN = 4;

struct LanguageTable {
  std::string_view Name;  // English name, for messages and listings
  std::string_view Code;  // short code used on the command line ("zh-cn")
  int Tag;                // position in the language menu; 3 and 4 for the tables never offered
  std::uint8_t DefaultCharset;
  bool Enabled = false;
  std::vector<std::u16string> Rows;
};

// The lookup rule of every text: empty without a table, "[???]" for a negative index,
// "[<index>]" past the last row, otherwise the row.
std::u16string TableText(const LanguageTable* table, int index);

// Parses a table resource: one line per row, "<index><TAB><text>", indices 0..326 in
// order; in the text "\n" stands for a line break and "\\" for a backslash.
Result<std::vector<std::u16string>> ParseLanguageTable(std::string_view resource, std::string_view name);

}  // namespace r36

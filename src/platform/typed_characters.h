#pragma once
// The characters a typer types for a text: what every TextTyper does with line ends, tabs,
// control characters and UTF-16 surrogates.

#include <string_view>
#include <vector>

namespace r36 {

// Stand for the Return and Tab keys among the characters.
inline constexpr char32_t TYPED_RETURN = U'\r';
inline constexpr char32_t TYPED_TAB = U'\t';

// The code points of the text up to its terminating zero. Surrogate pairs are joined, a
// lone surrogate becomes U+FFFD. "\r", "\n" and "\r\n" become TYPED_RETURN, "\t" TYPED_TAB;
// other control characters (C0, DEL, C1) are left out.
std::vector<char32_t> TypedCharacters(std::u16string_view text);

}  // namespace r36

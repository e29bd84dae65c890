/*
 * Turns UTF-16 text into the code points a typer sends, in one pass that joins surrogate pairs,
 * maps line ends and tab to key markers and drops control characters.
 */
#include "platform/typed_characters.h"

namespace r36 {

std::vector<char32_t> TypedCharacters(std::u16string_view text) {
  std::vector<char32_t> characters;
  for (std::size_t i = 0; i < text.size() && text[i] != 0; ++i) {
    char32_t point = text[i];
    const bool high = point >= 0xD800 && point <= 0xDBFF;
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // U+D83D U+DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600; the low half is then
      // skipped.
      point = 0x10000 + ((point - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
      ++i;
    } else if (point >= 0xD800 && point <= 0xDFFF) {
      point = 0xFFFD;
    }
    if (point == u'\r' || point == u'\n') {
      characters.push_back(TYPED_RETURN);
      if (point == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else if (point == u'\t') {
      characters.push_back(TYPED_TAB);
    } else if (point >= 0x20 && point != 0x7F && !(point >= 0x80 && point < 0xA0)) {
      characters.push_back(point);
    }
  }
  return characters;
}

}  // namespace r36

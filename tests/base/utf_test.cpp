/*
 * Checks conversion between UTF-8 and UTF-16 in both directions. It covers round trips through the
 * basic plane and a surrogate pair, the replacement of malformed input with U+FFFD, and the length
 * check that tells a well-formed sequence from a stray byte.
 */
#include <gtest/gtest.h>

#include "base/utf.h"

namespace r36 {
namespace {

TEST(Utf, RoundTripsAllPlanes) {
  const std::u16string texts[] = {u"", u"ENGLISH", u"中文(繁體)", u"ＭＳ Ｐゴシック", u"Größe €", u"\U0001F600 macro"};
  for (const auto& text : texts) EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text);
  EXPECT_EQ(Utf16ToUtf8(u"\u00E9"), "\xC3\xA9");
  EXPECT_EQ(Utf16ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
}

TEST(Utf, MalformedInputBecomesReplacementCharacters) {
  // Every byte of an ill-formed sequence yields its own replacement character, so an overlong pair
  // gives two and an encoded surrogate three, and decoding resumes at the next byte that can start
  // a character.
  const std::pair<std::string, std::u16string> cases[] = {
      {"a\xFF"
       "b",
       u"a\uFFFDb"},                            // invalid lead byte
      {"\xC3", u"\uFFFD"},                      // truncated sequence
      {"\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong encoding of '/'
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
      {"\xE4\xB8x", u"\uFFFD\uFFFDx"},          // continuation missing, resync at 'x'
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Utf8ToUtf16(in), out);
  // An unpaired UTF-16 surrogate becomes the three-byte UTF-8 form of U+FFFD, and the text after
  // it is kept.
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx") << "lone surrogate";
}

TEST(Utf, SequenceLengthTellsWellFormedCharactersFromStrayBytes) {
  // A length of 0 marks a position where no well-formed character starts: a lone continuation
  // byte, an invalid lead byte, or a truncated, overlong or surrogate sequence.
  const std::pair<std::string, std::size_t> cases[] = {
      {"a", 1},
      {"\xC3\xA9", 2},
      {"\xE2\x82\xAC", 3},
      {"\xF0\x9F\x98\x80", 4},
      {"\xEF\xBF\xBD", 3},  // U+FFFD itself is well formed
      {"\x80", 0},
      {"\xFF", 0},
      {"\xC3", 0},
      {"\xC0\xAF", 0},
      {"\xED\xA0\x80", 0},
  };
  for (const auto& [text, length] : cases) EXPECT_EQ(Utf8SequenceLength(text, 0), length) << text;
  // The second argument is a byte offset, so starting at 1 skips the "x" and measures the two-byte
  // character after it.
  EXPECT_EQ(Utf8SequenceLength("x\xC3\xA9", 1), 2u);
}

}  // namespace
}  // namespace r36

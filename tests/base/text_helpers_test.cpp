/*
 * Checks the small text helpers against fixed input and output pairs: version codes shown as text,
 * menu captions escaped, a name looked up in a list, and a three-byte colour read or written.
 */
#include <gtest/gtest.h>

#include <array>

#include "base/text_helpers.h"

namespace r36 {
namespace {

TEST(VersionText, WritesHexDigitsWithPointBeforeLastTwo) {
  // The high byte is printed in hex without leading zeros but keeps at least one digit, and the
  // low byte always takes two digits, so 0x1A23 gives "1A" and "23" and 0x0009 gives "0" and "09".
  const std::pair<std::uint16_t, std::u16string> cases[] = {{0x0105, u"1.05"},  {0x1A23, u"1A.23"}, {0x0009, u"0.09"},
                                                            {0x1000, u"10.00"}, {0x0FFF, u"F.FF"},  {0x0020, u"0.20"},
                                                            {0xFFFF, u"FF.FF"}, {0x0000, u"0.00"}};
  for (const auto& [code, text] : cases) EXPECT_EQ(VersionText(code), text) << std::hex << code;
}

TEST(EscapeMenuCaption, KeepsCaptionsLiteralInMenus) {
  // Every ampersand is doubled, and a caption of exactly one dash gets one appended, while "--"
  // stays as it is.
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"-", u"-&"}, {u"a&b", u"a&&b"}, {u"", u""}, {u"--", u"--"}, {u"&&", u"&&&&"}, {u"Profile 1", u"Profile 1"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(EscapeMenuCaption(in), out);
}

TEST(IndexOfName, FindsFirstExactMatch) {
  // The duplicate at index 3 shows that the first match wins.
  constexpr std::string_view NAMES[] = {"Macro Button1", "Macro Button2", "macro button3", "Macro Button2"};
  EXPECT_EQ(IndexOfName("Macro Button2", NAMES), 1);
  EXPECT_EQ(IndexOfName("Macro Button3", NAMES), -1) << "case counts";
  EXPECT_EQ(IndexOfName("", NAMES), -1);
  EXPECT_EQ(IndexOfName("x", std::span<const std::string_view>{}), -1);
}

TEST(Rgb3, ReadsWithNoColorAndWritesOtherwise) {
  std::array<std::uint8_t, 3> bytes{0x11, 0x22, 0x33};
  // With NO_COLOR the bytes are read first byte lowest, so 0x11 0x22 0x33 gives 0x00332211; any
  // other colour is written in that same order with its top byte dropped.
  EXPECT_EQ(Rgb3(bytes, NO_COLOR), 0x00332211u);
  EXPECT_EQ(Rgb3(bytes, 0xFF0000FF), 0xFF0000FFu) << "returns the colour as given";
  EXPECT_EQ(bytes, (std::array<std::uint8_t, 3>{0xFF, 0x00, 0x00}));
}

}  // namespace
}  // namespace r36

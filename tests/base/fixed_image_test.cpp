/*
 * Tests the little-endian field helpers, which read and write 8-, 16- and 32-bit values at byte
 * offsets and abort on any access past the end. It also tests the fixed text fields, which store
 * UTF-16 units up to a maximum and always end with a zero. Unused units are zero-filled, and a
 * surrogate pair that would be split is dropped.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "base/fixed_text.h"
#include "base/le_image.h"

namespace r36 {
namespace {

TEST(LeImage, WritesAndReadsLittleEndianAtOffsets) {
  std::array<std::uint8_t, 12> image{};
  PutU8(image, 0, 0xAB);
  PutU16(image, 1, 0x1234);
  // -2 is written as its two's-complement bytes FE FF FF FF.
  PutI32(image, 3, -2);
  PutU32(image, 7, 0xA1B2C3D4);
  EXPECT_EQ((std::vector<std::uint8_t>(image.begin(), image.begin() + 11)),
            (std::vector<std::uint8_t>{0xAB, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0xD4, 0xC3, 0xB2, 0xA1}));
  EXPECT_EQ(GetU8(image, 0), 0xAB);
  EXPECT_EQ(GetU16(image, 1), 0x1234);
  EXPECT_EQ(GetI32(image, 3), -2);
  EXPECT_EQ(GetU32(image, 7), 0xA1B2C3D4u);
  EXPECT_EQ(image[11], 0) << "bytes past the last field stay untouched";
}

// An offset of -1 becomes the largest size_t value. It must still be caught and not wrap around
// into range.
TEST(LeImageDeathTest, AccessPastTheEndAborts) {
  std::array<std::uint8_t, 4> image{};
  EXPECT_DEATH(GetU32(image, 1), "out of range");
  EXPECT_DEATH(PutU16(image, 3, 1), "out of range");
  EXPECT_DEATH(GetU8(image, static_cast<std::size_t>(-1)), "out of range");
}

struct FixedTextCase {
  const char* Name;
  std::u16string Text;
  std::size_t MaxChars;
  std::u16string Stored;
};

class FixedTextTest : public testing::TestWithParam<FixedTextCase> {};

TEST_P(FixedTextTest, StoresAtMostMaxCharsAndAlwaysATerminator) {
  const auto& c = GetParam();
  // Fill with garbage to see that every unit of the buffer is written, and a guard unit after.
  std::vector<std::uint8_t> image(2 + 2 * (c.MaxChars + 1) + 2, 0xEE);
  PutFixedText(image, 2, c.MaxChars, c.Text);
  EXPECT_EQ(GetFixedText(image, 2, c.MaxChars), c.Stored);
  // Every unit from the end of the stored text through unit MaxChars must be zero. This covers the
  // terminator and the padding.
  for (std::size_t i = c.Stored.size(); i <= c.MaxChars; ++i) EXPECT_EQ(GetU16(image, 2 + 2 * i), 0) << "unit " << i;
  EXPECT_EQ(GetU16(image, 0), 0xEEEE);
  EXPECT_EQ(GetU16(image, image.size() - 2), 0xEEEE);
}

// In SurrogateAtCut, "abcd" plus a pair needs six units but only five fit, so the pair is dropped.
// In SurrogateFits, "abc" plus a pair fills exactly five units.
INSTANTIATE_TEST_SUITE_P(Cases, FixedTextTest,
                         testing::Values(FixedTextCase{"Empty", u"", 15, u""},
                                         FixedTextCase{"Short", u"Macro 1", 15, u"Macro 1"},
                                         FixedTextCase{"Exact", u"123456789012345", 15, u"123456789012345"},
                                         FixedTextCase{"CutToMax", u"1234567890123456789", 15, u"123456789012345"},
                                         FixedTextCase{"NonAscii", u"宏一", 15, u"宏一"},
                                         // A pair cut in half would leave a broken character: drop the whole pair.
                                         FixedTextCase{"SurrogateAtCut", u"abcd\U0001F600", 5, u"abcd"},
                                         FixedTextCase{"SurrogateFits", u"abc\U0001F600", 5, u"abc\U0001F600"}),
                         [](const auto& param) { return param.param.Name; });

TEST(FixedText, ReadStopsAtFirstZeroAndAtBufferEndWithoutZero) {
  // Four units give room for three characters plus the terminator unit.
  std::vector<std::uint8_t> image(2 * 4, 0);
  PutU16(image, 0, 'a');
  PutU16(image, 4, 'c');  // after a zero unit: not part of the text
  EXPECT_EQ(GetFixedText(image, 0, 3), u"a");
  // All four units, including the terminator slot, are 'x'. The read still returns only three, so
  // it stops at MaxChars.
  for (std::size_t i = 0; i < 4; ++i) PutU16(image, 2 * i, 'x');  // damaged: no terminator
  EXPECT_EQ(GetFixedText(image, 0, 3), u"xxx");
}

}  // namespace
}  // namespace r36

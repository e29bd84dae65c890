/*
 * Checks the parsers for a skin INI's button-position line and its transparent-colour value
 * against tables of input lines and expected fields. Each ScanCase row is fed to ScanButtonPos,
 * and every field is compared: the name, the flag text, how many numbers were read and all eight
 * numbers. The eight include the defaults a line leaves unset, which are 0 for the first four,
 * ABSENT for Tx and Ty, and -1 for Tw and Th. Separate tests cover over-long texts, the ONCE flag,
 * when ParseButtonPos accepts a line, and ParseTransparentColor.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "skin/skin_ini.h"

namespace r36 {
namespace {

// Short alias so the expected arrays stay readable; Tx and Ty expect it whenever the line holds
// fewer than five or six numbers.
constexpr int ABSENT = SKIN_TEXT_POS_ABSENT;

// One scan row. Label becomes the test's name through the lambda at the end of the instantiation,
// so labels must be unique and valid as gtest names.
struct ScanCase {
  const char* Label;
  std::string Value;
  const char* Name;
  const char* Flags;
  // Count of numbers read from the start, up to the first one that fails; fields after it keep
  // their defaults.
  int NumbersRead;
  // Expected values for all eight fields, unread ones included, so the defaults are checked too.
  std::array<int, 8> Numbers;  // x, y, w, h, tx, ty, tw, th
};

class ButtonPosScanTest : public testing::TestWithParam<ScanCase> {};

TEST_P(ButtonPosScanTest, ReadsFieldsLikeTheScannerFormat) {
  const ScanCase& c = GetParam();
  const ButtonPosFields f = ScanButtonPos(c.Value);
  // No row has text near the buffer size, so TextTooLong must stay false for all of them.
  EXPECT_FALSE(f.TextTooLong);
  EXPECT_EQ(f.Name, c.Name);
  EXPECT_EQ(f.Flags, c.Flags);
  EXPECT_EQ(f.NumbersRead, c.NumbersRead);
  // Packing the fields into one array makes a failure print all eight side by side.
  EXPECT_EQ((std::array<int, 8>{f.X, f.Y, f.W, f.H, f.Tx, f.Ty, f.Tw, f.Th}), c.Numbers);
}

// Traces of the rules: in "Close,-5,4,20,20" flag text runs up to the first digit, so Flags is "-"
// and X is 5. In "Close,620 ,4" a blank before a comma stops scanning after one number. Blanks,
// tabs and a leading '+' before a number are accepted. "99999999999" does not fit an int and stops
// the scan at 2, while "-2147483648" still fits as INT_MIN.
INSTANTIATE_TEST_SUITE_P(
    Lines, ButtonPosScanTest,
    testing::Values(
        ScanCase{"EmptyFlagField", "Close,620,4,20,20", "Close", "", 4, {620, 4, 20, 20, ABSENT, ABSENT, -1, -1}},
        ScanCase{"FlagTextKeepsItsBlanks",
                 "Close,ONCE, 620,4,20,20",
                 "Close",
                 "ONCE, ",
                 4,
                 {620, 4, 20, 20, ABSENT, ABSENT, -1, -1}},
        ScanCase{
            "AllEightNumbers", "Ok,100,200,60,20,105,202,50,16", "Ok", "", 8, {100, 200, 60, 20, 105, 202, 50, 16}},
        ScanCase{"ExtraNumbersIgnored", "Ok,1,2,3,4,5,6,7,8,9", "Ok", "", 8, {1, 2, 3, 4, 5, 6, 7, 8}},
        ScanCase{"MissingHeightStaysZero", "Close,620,4,20", "Close", "", 3, {620, 4, 20, 0, ABSENT, ABSENT, -1, -1}},
        ScanCase{"SlantOnly", "Tab,10,0,80,30,12", "Tab", "", 5, {10, 0, 80, 30, 12, ABSENT, -1, -1}},
        ScanCase{
            "LaterNumbersMayBeNegative", "Tab,10,-3,80,30,-12,-4", "Tab", "", 6, {10, -3, 80, 30, -12, -4, -1, -1}},
        ScanCase{
            "MinusBeforeXBelongsToFlags", "Close,-5,4,20,20", "Close", "-", 4, {5, 4, 20, 20, ABSENT, ABSENT, -1, -1}},
        ScanCase{"FlagTextRunsToFirstDigit", "A,b,c d,1,2,3,4", "A", "b,c d,", 4, {1, 2, 3, 4, ABSENT, ABSENT, -1, -1}},
        ScanCase{
            "BlanksBeforeNumbers", "Close,620, 4,\t20,  +20", "Close", "", 4, {620, 4, 20, 20, ABSENT, ABSENT, -1, -1}},
        ScanCase{"BlankBeforeCommaStops", "Close,620 ,4,20,20", "Close", "", 1, {620, 0, 0, 0, ABSENT, ABSENT, -1, -1}},
        ScanCase{"LetterStops", "Close,620,4,x,20", "Close", "", 2, {620, 4, 0, 0, ABSENT, ABSENT, -1, -1}},
        ScanCase{"SignWithoutDigitStops", "Close,620,4,-,20", "Close", "", 2, {620, 4, 0, 0, ABSENT, ABSENT, -1, -1}},
        ScanCase{"TooLargeNumberStops",
                 "Close,620,4,99999999999,20",
                 "Close",
                 "",
                 2,
                 {620, 4, 0, 0, ABSENT, ABSENT, -1, -1}},
        ScanCase{"SmallestIntFits",
                 "Close,620,4,20,-2147483648",
                 "Close",
                 "",
                 4,
                 {620, 4, 20, INT_MIN, ABSENT, ABSENT, -1, -1}},
        ScanCase{"EmptyName", ",620,4,20,20", "", "", 4, {620, 4, 20, 20, ABSENT, ABSENT, -1, -1}},
        ScanCase{"NameOnly", "Close", "Close", "", 0, {0, 0, 0, 0, ABSENT, ABSENT, -1, -1}},
        ScanCase{"FlagsWithoutNumbers", "Close,ONCE,", "Close", "ONCE,", 0, {0, 0, 0, 0, ABSENT, ABSENT, -1, -1}},
        ScanCase{"EmptyValue", "", "", "", 0, {0, 0, 0, 0, ABSENT, ABSENT, -1, -1}}),
    [](const testing::TestParamInfo<ScanCase>& item) { return std::string(item.param.Label); });

TEST(ButtonPosScan, TextsLongerThanTheirBufferStopReading) {
  // Name and flag text each hold at most SKIN_TEXT_BUFFER - 1 characters; one more must be
  // reported.
  const std::string longest(SKIN_TEXT_BUFFER - 1, 'n');
  const std::string tooLong(SKIN_TEXT_BUFFER, 'n');
  // No comma follows the 'f' run, because flag text ends at the first digit; the flags are then
  // exactly SKIN_TEXT_BUFFER - 1 characters and all four numbers are still read.
  const ButtonPosFields fits = ScanButtonPos(longest + "," + std::string(SKIN_TEXT_BUFFER - 1, 'f') + "1,2,3,4");
  EXPECT_FALSE(fits.TextTooLong);
  EXPECT_EQ(fits.Name, longest);
  EXPECT_EQ(fits.NumbersRead, 4);

  EXPECT_TRUE(ScanButtonPos(tooLong + ",1,2,3,4").TextTooLong);
  const ButtonPosFields longFlags = ScanButtonPos("Close," + std::string(SKIN_TEXT_BUFFER, 'f') + "1,2,3,4");
  EXPECT_TRUE(longFlags.TextTooLong);
  // Over-long flag text stops the scan before any number, and ParseButtonPos then rejects the
  // line.
  EXPECT_EQ(longFlags.NumbersRead, 0);
  EXPECT_FALSE(ParseButtonPos("Close," + std::string(SKIN_TEXT_BUFFER, 'f') + "1,2,3,4"));
}

// From these cases, Once() needs the exact uppercase "ONCE," inside the flag text, possibly after
// other text; a blank in place of the comma, lowercase, or ONCE used as the name does not count.
TEST(ButtonPosScan, OnceNeedsTheFlagWithItsComma) {
  EXPECT_TRUE(ScanButtonPos("Close,ONCE,620,4,20,20").Once());
  EXPECT_TRUE(ScanButtonPos("Close,X ONCE, 620,4,20,20").Once());
  EXPECT_FALSE(ScanButtonPos("Close,ONCE 620,4,20,20").Once());
  EXPECT_FALSE(ScanButtonPos("Close,once,620,4,20,20").Once());
  EXPECT_FALSE(ScanButtonPos("ONCE,620,4,20,20").Once()) << "the name is not flag text";
}

// Usable says whether ParseButtonPos must return a value for Value.
struct ParseCase {
  const char* Value;
  bool Usable;
};

class ButtonPosParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ButtonPosParseTest, SkipsLinesWithoutNameOrSize) {
  EXPECT_EQ(ParseButtonPos(GetParam().Value).has_value(), GetParam().Usable) << GetParam().Value;
}

// The accepted rows need a non-empty name, four numbers, and W and H above zero, while X and Y may
// be 0 as in "C,0,0,1,1". Three numbers, an empty name, a zero or negative size, a bare name and
// an empty line are all rejected.
INSTANTIATE_TEST_SUITE_P(Lines, ButtonPosParseTest,
                         testing::Values(ParseCase{"Close,620,4,20,20", true},
                                         ParseCase{"Close,ONCE, 620,4,20,20", true}, ParseCase{"C,0,0,1,1", true},
                                         ParseCase{"Close,620,4,20", false}, ParseCase{",620,4,20,20", false},
                                         ParseCase{"Close,620,4,0,20", false}, ParseCase{"Close,620,4,20,0", false},
                                         ParseCase{"Close,620,4,-20,20", false}, ParseCase{"Close,620,4,20,-1", false},
                                         ParseCase{"Close", false}, ParseCase{"", false}));

struct ColorCase {
  const char* Value;
  // Expected packed colour, or nullopt where the value must be rejected.
  std::optional<std::uint32_t> Color;
};

class TransparentColorTest : public testing::TestWithParam<ColorCase> {};

// "1,2,3" must give 0x030201, so the first number lands in the lowest byte and the third in the
// highest.
TEST_P(TransparentColorTest, NeedsThreeNumbersWithinAByte) {
  EXPECT_EQ(ParseTransparentColor(GetParam().Value), GetParam().Color) << GetParam().Value;
}

// Each part must lie within 0..255 and be followed directly by its comma; text after the third
// number is ignored, and fewer than three numbers, words or an empty value give nothing.
INSTANTIATE_TEST_SUITE_P(Values, TransparentColorTest,
                         testing::Values(ColorCase{"255,0,255", 0xFF00FFu}, ColorCase{"1,2,3", 0x030201u},
                                         ColorCase{"0, 128,\t255", 0xFF8000u}, ColorCase{"1,2,3,junk", 0x030201u},
                                         ColorCase{"256,0,0", std::nullopt}, ColorCase{"0,0,-1", std::nullopt},
                                         ColorCase{"1,2", std::nullopt}, ColorCase{"1 ,2,3", std::nullopt},
                                         ColorCase{"red", std::nullopt}, ColorCase{"", std::nullopt}));

}  // namespace
}  // namespace r36

/*
 * Checks LoadFirmware and ParseHexLines against Intel HEX text. Each table case writes its text to
 * a file in a temporary folder and loads it. The case then expects either the failing line number
 * and a piece of the reason, or the image sum and chosen bytes. Direct tests of ParseHexLines
 * cover the fill byte, records that overwrite earlier ones, and what a failed parse leaves behind.
 * SplitHexText is checked on its handling of CR, LF and blank lines.
 */
#include "firmware/intel_hex.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "firmware/firmware_loader.h"
#include "support/temp_folder.h"

namespace r36 {
namespace {

// One address of the loaded image and the byte it must hold.
struct ByteAt {
  unsigned Address;
  std::uint8_t Value;
};

// When Loads is false, only ErrorLine and ErrorPart are checked; otherwise only Sum and Bytes are.
struct HexCase {
  const char* Name;
  const char* FileName;
  std::string Text;
  bool Loads;
  int ErrorLine;          // when it does not load
  const char* ErrorPart;  // text the reason must contain
  std::uint16_t Sum;      // when it loads
  std::vector<ByteAt> Bytes;
};

// A data record of `count` bytes 0x00, 0x01, ... at address 0; its line is 11 + 2 * count long.
std::string LongDataRecord(unsigned count) {
  std::string line = ":";
  // The checksum covers the byte count as well. The address and type bytes are all zero, so they
  // add nothing to it.
  unsigned sum = count;
  char pair[9];
  std::snprintf(pair, sizeof pair, "%02X", count);
  line += pair;
  line += "000000";
  for (unsigned i = 0; i < count; ++i) {
    std::snprintf(pair, sizeof pair, "%02X", i);
    line += pair;
    sum += i;
  }
  // The checksum is the two's complement of the low byte of the sum, and the outer % 0x100 turns
  // 0x100 into 00. For count 122, the sum is 122 + 7381 = 7503, its low byte is 0x4F, and the
  // checksum is 0xB1.
  std::snprintf(pair, sizeof pair, "%02X", (0x100 - sum % 0x100) % 0x100);
  return line + pair;
}

// The end-of-file record, which has no data and checksum FF.
const std::string END = ":00000001FF\n";

std::vector<HexCase> Cases() {
  // Sums are taken over all 65536 bytes with 0xFF fill wherever no data was written. With only the
  // end record, the sum is 65536 * 0xFF, which wraps to 0. The 122-byte record gives 7381 + 65414
  // * 0xFF, which is 0xA34F. The type 04 record is ignored, so its data lands at 0x0100 itself.
  return {
      {"MixedCaseExtensionRefusedBeforeOpening", "fw.Hex", END, false, 0, "does not end in", 0, {}},
      {"MixedCaseExtensionOtherLetters", "fw.hEX", END, false, 0, "does not end in", 0, {}},
      {"UpperCaseExtension", "fw.HEX", ":0200100041426B\n" + END, true, 0, "", 0xFE85, {{0x10, 0x41}, {0x11, 0x42}}},
      {"BlankLineBetweenRecords", "fw.hex", ":0100000011EE\n\n:0100010022DC\n" + END, false, 2, "empty line", 0, {}},
      {"BlankLastLineBeforeEnd", "fw.hex", ":0100000011EE\r\n\r\n", false, 2, "empty line", 0, {}},
      {"LastRecordWithoutLineFeed",
       "fw.hex",
       ":0100000011EE\n:0100010022DC",
       true,
       0,
       "",
       0xFE35,
       {{0, 0x11}, {1, 0x22}}},
      {"CarriageReturnsDropped", "fw.hex", ":0200100041426B\r\n:00000001FF\r\n", true, 0, "", 0xFE85, {{0x10, 0x41}}},
      {"Type04IgnoredDataAtSixteenBitAddress",
       "fw.hex",
       ":020000040001F9\n:010100005AA4\n" + END,
       true,
       0,
       "",
       0xFF5B,
       {{0x0100, 0x5A}}},
      {"OtherRecordTypesIgnored", "fw.hex", ":0400000500001234B1\n" + END, true, 0, "", 0x0000, {{0, 0xFF}}},
      {"AllFillSumsToZero", "fw.hex", END, true, 0, "", 0x0000, {{0, 0xFF}, {0xFFFF, 0xFF}}},
      {"SmallLetterDigits", "fw.hex", ":04002000deadbeefa4\n", true, 0, "", 0xFF3C, {{0x20, 0xDE}, {0x23, 0xEF}}},
      {"LastAddressUsable", "fw.hex", ":01FFFF00AB56\n", true, 0, "", 0xFFAC, {{0xFFFF, 0xAB}}},
      {"OddDigitCount", "fw.hex", ":0100000011EE\n:0100010022DC0\n", false, 2, "odd number", 0, {}},
      {"NonHexDigit", "fw.hex", ":01000000G1EE\n", false, 1, "'G' at column 10", 0, {}},
      {"MissingColon", "fw.hex", "0100000011EE\n", false, 1, "does not start with ':'", 0, {}},
      {"BadChecksum", "fw.hex", ":0100000011EE\n:0100010022DD\n", false, 2, "checksum", 0, {}},
      {"RecordPastLastAddress", "fw.hex", ":02FFFF00ABCD88\n", false, 1, "runs past 0xFFFF", 0, {}},
      {"TooShortRecord", "fw.hex", ":00\n", false, 1, "too short", 0, {}},
      {"ByteCountLargerThanData", "fw.hex", ":0200000011ED\n", false, 1, "byte count says 2", 0, {}},
      {"LineOf255CharactersLoads",
       "fw.hex",
       LongDataRecord(122) + "\n",
       true,
       0,
       "",
       0xA34F,
       {{0, 0x00}, {121, 121}, {122, 0xFF}}},
      {"LineOf256CharactersRefused",
       "fw.hex",
       ":0100000011EE\n" + LongDataRecord(122) + "0\n",
       false,
       2,
       "256 characters",
       0,
       {}},
  };
}

class HexFileCases : public testing::TestWithParam<HexCase> {};

TEST_P(HexFileCases, LoadsOrNamesTheBadLine) {
  const HexCase& c = GetParam();
  test::TempFolder folder;
  // A name ending in "Hex" or "hEX" marks the case as one whose extension must be refused.
  const bool wrongCase = std::string(c.FileName).ends_with("Hex") || std::string(c.FileName).ends_with("hEX");
  // A refused extension must be refused before the file is opened: it is not even written.
  if (!wrongCase) folder.WriteText(c.FileName, c.Text);
  FlashImageState state;
  // LoadFirmware returns true when it fails.
  const bool failed = LoadFirmware(state, (folder / c.FileName).string());
  ASSERT_EQ(!failed, c.Loads) << state.LastError.What;
  // ImageValid must follow the result both ways.
  EXPECT_EQ(state.ImageValid, c.Loads);
  if (!c.Loads) {
    EXPECT_EQ(state.LastError.Line, c.ErrorLine);
    EXPECT_NE(state.LastError.What.find(c.ErrorPart), std::string::npos) << state.LastError.What;
    return;
  }
  EXPECT_EQ(state.FlashImageSum, c.Sum);
  for (const auto& b : c.Bytes) EXPECT_EQ(state.FlashImage[b.Address], b.Value) << "at " << b.Address;
}

// Each case's Name becomes the test name, so the names must be unique and usable as identifiers.
INSTANTIATE_TEST_SUITE_P(IntelHex, HexFileCases, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<HexCase>& item) { return std::string(item.param.Name); });

// ParseHexLines returns true on success, the opposite of LoadFirmware. Its last argument is the
// byte that fills every address no record writes.
TEST(IntelHexLines, FillByteAndFailureLeavesImageMarkedInvalid) {
  FlashImageState state;
  const std::vector<std::string> good = {":0100000011EE", ":00000001FF"};
  ASSERT_TRUE(ParseHexLines(state, good, 0x00));
  EXPECT_EQ(state.FlashImage[1], 0x00);
  // With a 0x00 fill, the sum is just the one data byte, 0x11.
  EXPECT_EQ(state.FlashImageSum, 0x0011);
  EXPECT_TRUE(state.ImageValid);

  const std::vector<std::string> bad = {":0100010022DC", ":0100000011EF"};
  EXPECT_FALSE(ParseHexLines(state, bad, 0xFF));
  EXPECT_FALSE(state.ImageValid);
  EXPECT_EQ(state.LastError.Line, 2);
  // Bytes from records before the failing line stay in the image, even though ImageValid is
  // cleared.
  EXPECT_EQ(state.FlashImage[1], 0x22);  // stored before the bad line
  // The second parse filled the image with 0xFF again before reading, so the 0x00 fill from the
  // first parse is gone.
  EXPECT_EQ(state.FlashImage[0], 0xFF);
}

TEST(IntelHexLines, LaterRecordsOverwriteEarlierOnes) {
  FlashImageState state;
  const std::vector<std::string> lines = {":0100000011EE", ":0100000022DD"};
  ASSERT_TRUE(ParseHexLines(state, lines, 0xFF));
  EXPECT_EQ(state.FlashImage[0], 0x22);
}

TEST(IntelHexLines, SplitKeepsBlankLinesAndUnterminatedLastLine) {
  // CR is dropped and LF ends a line. Empty lines are kept, and a last line without LF still
  // counts.
  EXPECT_EQ(SplitHexText("a\r\n\nb"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(SplitHexText("a\n"), (std::vector<std::string>{"a"}));
  EXPECT_EQ(SplitHexText(""), (std::vector<std::string>{}));
  // A lone CR after the final LF still gives one more, empty, line.
  EXPECT_EQ(SplitHexText("a\n\r"), (std::vector<std::string>{"a", ""}));
}

}  // namespace
}  // namespace r36

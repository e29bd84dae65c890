/*
 * Tests for LoadFirmware, which fills a FlashImageState from a hex file, from lines already read,
 * or from a compiled-in image, and returns true when it fails. Other cases cover the file names it
 * refuses and ParseR36FirmwareFileName, which reads a version and an optional sum out of a
 * firmware file name. A successful load is checked by the 16-bit sum of the whole image, by chosen
 * bytes, and by the 0xFF fill that is left where no data was written.
 */
#include "firmware/firmware_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/r36/r36_firmware_file_name.h"

namespace r36 {
namespace {

// One bootloader fixture: the first and last addresses it writes, the bytes expected there, and
// the 16-bit sum expected over the whole 64 KiB image.
struct FixtureCase {
  const char* File;
  unsigned First;  // first and last address holding data
  unsigned Last;
  std::uint8_t FirstByte;
  std::uint8_t LastByte;
  std::uint16_t Sum;
};

class HexFixtures : public testing::TestWithParam<FixtureCase> {};

// Bootloaders built by a real toolchain, CRLF line ends; expected values worked out separately.
TEST_P(HexFixtures, LoadsWithExpectedRangeAndSum) {
  const FixtureCase& c = GetParam();
  FlashImageState state;
  // LoadFirmware returns false on success, so the assertion prints the error text only when the
  // load fails.
  ASSERT_FALSE(LoadFirmware(state, std::string(R36_FIXTURES_DIR) + "/hex/" + c.File)) << state.LastError.What;
  EXPECT_EQ(state.FlashImageSum, c.Sum);
  EXPECT_EQ(state.FlashImage[c.First], c.FirstByte);
  EXPECT_EQ(state.FlashImage[c.Last], c.LastByte);
  // The addresses just outside the data range must still hold the 0xFF fill, so nothing was
  // written past either end of the records.
  EXPECT_EQ(state.FlashImage[c.First - 1], 0xFF);
  EXPECT_EQ(state.FlashImage[c.Last + 1], 0xFF);
}

INSTANTIATE_TEST_SUITE_P(Bootloaders, HexFixtures,
                         testing::Values(FixtureCase{"optiboot_atmega328.hex", 0x7E00, 0x8013, 0x11, 0x94, 0x13C7},
                                         FixtureCase{"ATmegaBOOT.hex", 0x1C00, 0x1FD3, 0x12, 0x00, 0x2815},
                                         FixtureCase{"stk500boot_v2_mega2560.hex", 0xE000, 0xF727, 0x0D, 0x00,
                                                     0x3912}));

// A 0xF000-byte compiled-in image is used in place of the given lines, which would fail to parse.
// It fills addresses 0x0000 to 0xEFFF, and the rest keeps the 0xFF fill.
TEST(HexLoadFirmware, CompiledInImageFillsTheStartOnly) {
  std::vector<std::uint8_t> image(61440);
  // Because 7 is odd, i * 7 + 3 runs through all 256 byte values in every 256 addresses, and
  // address 0 holds 3.
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 7 + 3);
  const std::vector<std::string> badLines = {"not read"};
  FlashImageState state;
  ASSERT_FALSE(LoadFirmware(state, "builtin.hex", &badLines, image.data(), static_cast<std::uint32_t>(image.size())));
  EXPECT_EQ(state.FlashImage[0x0000], 0x03);
  EXPECT_EQ(state.FlashImage[0xEFFF], static_cast<std::uint8_t>(0xEFFF * 7 + 3));
  EXPECT_EQ(state.FlashImage[0xF000], 0xFF);
  EXPECT_EQ(state.FlashImage[0xFFFF], 0xFF);
  // The 240 full runs of 256 values add 240 * 0x7F80, and the 4096 fill bytes add 4096 * 0xFF. The
  // total is 8878080, which is 0x7800 modulo 0x10000.
  EXPECT_EQ(state.FlashImageSum, 0x7800);
  EXPECT_TRUE(state.ImageValid);
}

TEST(HexLoadFirmware, RefusesEmptyOrFullSizeCompiledImageAndBadNames) {
  std::vector<std::uint8_t> image(65536, 0x00);
  const std::vector<std::string> lines = {":00000001FF"};
  FlashImageState state;
  // Sizes 0 and 65536 are both refused, and the failed load leaves ImageValid false.
  EXPECT_TRUE(LoadFirmware(state, "builtin.hex", &lines, image.data(), 0));
  EXPECT_TRUE(LoadFirmware(state, "builtin.hex", &lines, image.data(), 65536));
  EXPECT_FALSE(state.ImageValid);
  EXPECT_TRUE(LoadFirmware(state, "", &lines));
  EXPECT_TRUE(LoadFirmware(state, "builtin.bin", &lines, image.data(), 16));
  EXPECT_TRUE(LoadFirmware(state, "hx", &lines));
  // "hex" is accepted as a name, so only the ending is checked and no dot is needed before it.
  EXPECT_FALSE(LoadFirmware(state, "hex", &lines));
}

TEST(HexLoadFirmware, LinesParsedWhenGivenWithoutImage) {
  const std::vector<std::string> lines = {":0100000011EE", "", ":00000001FF"};
  FlashImageState state;
  EXPECT_TRUE(LoadFirmware(state, "held.hex", &lines));
  EXPECT_EQ(state.LastError.Line, 2);
}

TEST(HexLoadFirmware, MissingFileSaysWhy) {
  FlashImageState state;
  EXPECT_TRUE(LoadFirmware(state, "/nonexistent/r36/fw.hex"));
  EXPECT_EQ(state.LastError.Line, 0);
  EXPECT_NE(state.LastError.What.find("cannot open"), std::string::npos) << state.LastError.What;
}

TEST(HexFirmwareFileName, VersionAndSumFromTheName) {
  int version = 0;
  int sum = 0;
  EXPECT_TRUE(ParseR36FirmwareFileName("Q-Lumen-QLR36Plus-KV207QX-240315-R01.00-0020-BEEF.hex", version, sum));
  // The "0020" field is read as hexadecimal, which gives version 0x20, and "BEEF" gives the sum
  // 0xBEEF.
  EXPECT_EQ(version, 0x20);
  EXPECT_EQ(sum, 0xBEEF);
  EXPECT_TRUE(ParseR36FirmwareFileName("Q-Lumen-QLR36Plus-KV207QX-240315-R01.00-0020.hex", version, sum));
  // When the name has no sum field, the sum is set to -1.
  EXPECT_EQ(sum, -1);
  EXPECT_FALSE(ParseR36FirmwareFileName("Q-Lumen-QLR36Plus-KV207QX-240315-R01.00-0020-BEEF.bin", version, sum));
  // A refused name still resets the version to -1.
  EXPECT_EQ(version, -1);
  EXPECT_FALSE(ParseR36FirmwareFileName("optiboot_atmega328.hex", version, sum));
}

}  // namespace
}  // namespace r36

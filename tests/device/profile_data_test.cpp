/*
 * Pins the 11789-byte image that ProfileData wraps: the defaults are compared byte for byte with a
 * hand-built copy, then each text buffer, flag, reserved value and checksum is checked at its
 * offset. Accessors change only their own region. Key images and checksums follow the key records
 * only when RebuildImagesAndChecksums, SealChecksum or a setter that updates the settings header
 * runs. ParseProfileData is the gate for outside bytes and refuses wrong sizes, bad checksums and
 * keys with more than 125 events.
 */
#include "device/profile_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "device/settings_header.h"

namespace r36 {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the values from offset onward; the caller must keep them inside the vector.
void Put(Bytes& bytes, std::size_t offset, std::initializer_list<std::uint8_t> values) {
  std::copy(values.begin(), values.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

// The default profile n written out from the record layout: name, the four button
// records with their blocks, the four key images with their checksums, the settings
// header, A = 1, B = 31 and the profile checksum.
Bytes HandMadeDefaultProfile(char digit, std::uint8_t checksumLow, std::uint8_t checksumHigh) {
  // The name is at 0, key records from 1084 at 300 bytes each with the function block 46 bytes in,
  // and key images from 10620 at 256 bytes each. The settings header is at 11644, the reserved
  // values at 11663 and 11667, and the profile checksum in bytes 11787 and 11788.
  Bytes bytes(11789, 0);
  // Only the digit and the checksum differ between the five defaults, which is why the checksum
  // rises by exactly one per profile.
  Put(bytes, 0, {'P', 0, 'R', 0, 'O', 0, 'F', 0, 'I', 0, 'L', 0, 'E', 0, static_cast<std::uint8_t>(digit), 0});
  // Kind, text id of the name, repeat count 0, one event: a consumer-control press.
  const std::array<std::array<std::uint8_t, 6>, 4> blocks = {{
      {0x07, 47, 0x00, 0x01, 0x23, 0x12},  // www Home
      {0x07, 64, 0x00, 0x01, 0x8A, 0x11},  // E-Mail
      {0x05, 22, 0x00, 0x01, 0x83, 0x11},  // Open player
      {0x07, 63, 0x00, 0x01, 0x92, 0x11},  // Calculator
  }};
  // Each image checksum is 0x8032 plus its block's byte sum: www Home sums 7 + 47 + 1 + 0x23 +
  // 0x12 = 0x6C, giving 0x809E, stored low byte first.
  const std::array<std::array<std::uint8_t, 2>, 4> imageChecksums = {
      {{0x9E, 0x80}, {0x15, 0x81}, {0xE2, 0x80}, {0x1C, 0x81}}};
  for (std::size_t b = 0; b < 4; ++b) {
    std::copy(blocks[b].begin(), blocks[b].end(), bytes.begin() + static_cast<std::ptrdiff_t>(1084 + 300 * b + 46));
    // Each image starts as a copy of its record's function block, and the companion word stays
    // zero here.
    std::copy(blocks[b].begin(), blocks[b].end(), bytes.begin() + static_cast<std::ptrdiff_t>(10620 + 256 * b));
    Put(bytes, 10620 + 256 * b + 254, {imageChecksums[b][0], imageChecksums[b][1]});
  }
  // These are seventeen settings bytes and their checksum: 4 + 2 + 2 + 3 * 0xFF + 1 + 2 = 0x308,
  // and 0x8032 + 0x308 = 0x833A.
  Put(bytes, 11644,
      {0x00, 0x00, 0x04, 0x02, 0x02, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x01, 0x00, 0x02, 0x3A,
       0x83});
  Put(bytes, 11663, {0x01, 0x00, 0x00, 0x00});
  Put(bytes, 11667, {0x1F, 0x00, 0x00, 0x00});
  Put(bytes, 11787, {checksumLow, checksumHigh});
  return bytes;
}

struct DefaultCase {
  int Index;
  char Digit;
  std::uint8_t ChecksumLow, ChecksumHigh;
};

class DefaultProfileTest : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(DefaultProfileTest, MatchesTheHandMadeImage) {
  const DefaultCase& c = GetParam();
  const ProfileData profile = ProfileData::Default(c.Index);
  EXPECT_EQ(Bytes(profile.Bytes.begin(), profile.Bytes.end()),
            HandMadeDefaultProfile(c.Digit, c.ChecksumLow, c.ChecksumHigh));
  EXPECT_EQ(profile.ReservedA(), 1);
  EXPECT_EQ(profile.ReservedB(), 31);
  EXPECT_FALSE(profile.GMode());
  EXPECT_TRUE(profile.Settings().ChecksumValid());
}

// Profile n's checksum is 0xD456 + n, because only its name digit changes, by one per profile.
INSTANTIATE_TEST_SUITE_P(AllFive, DefaultProfileTest,
                         ::testing::Values(DefaultCase{0, '1', 0x56, 0xD4}, DefaultCase{1, '2', 0x57, 0xD4},
                                           DefaultCase{2, '3', 0x58, 0xD4}, DefaultCase{3, '4', 0x59, 0xD4},
                                           DefaultCase{4, '5', 0x5A, 0xD4}));

TEST(ProfileData, TextsLandInTheirBuffersAndAreCut) {
  ProfileData profile;
  profile.Bytes.fill(0xAA);
  // Only 20 characters fit, because the 42-byte name holds 21 UTF-16 units and the terminator
  // takes bytes 40 and 41; that puts T, the 20th, at byte 38.
  profile.SetName(u"ABCDEFGHIJKLMNOPQRSTUVWXY");  // 25 characters
  EXPECT_EQ(profile.Name(), u"ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(profile.Bytes[38], 'T');
  EXPECT_EQ(profile.Bytes[40], 0);
  EXPECT_EQ(profile.Bytes[41], 0);
  EXPECT_EQ(profile.Bytes[42], 0xAA) << "the name stays inside its 42 bytes";

  // The program path fills the 1042 bytes from 42 to 1083, ending just before the first key record
  // at 1084.
  profile.SetProgramPath(u"/usr/bin/game");
  EXPECT_EQ(profile.Bytes[42], '/');
  EXPECT_EQ(profile.Bytes[1083], 0);
  EXPECT_EQ(profile.Bytes[1084], 0xAA);
  EXPECT_TRUE(profile.HasProgramPath());

  // Launch paths start at 2284 with 1042 bytes per button, giving the same 520 characters plus
  // terminator as the program path.
  const std::u16string longPath(530, u'x');
  profile.SetLaunchPath(2, longPath);
  EXPECT_EQ(profile.LaunchPath(2), longPath.substr(0, 520));
  EXPECT_EQ(profile.Bytes[2284 + 2 * 1042], 'x');
  EXPECT_EQ(profile.Bytes[2284 + 2 * 1042 + 1040], 0) << "unit 520 is the terminator";
  EXPECT_EQ(profile.Bytes[2284 + 3 * 1042], 0xAA) << "button 3's path is untouched";

  // Send-string buffers follow from 6452 with the same stride, so button 3's buffer ends at 6452 +
  // 4 * 1042 = 10620, where the key images begin.
  profile.SetSendText(3, u"hi");
  EXPECT_EQ(profile.Bytes[6452 + 3 * 1042], 'h');
  EXPECT_EQ(profile.Bytes[6452 + 3 * 1042 + 2], 'i');
  EXPECT_EQ(profile.Bytes[6452 + 3 * 1042 + 4], 0);
  EXPECT_EQ(profile.Bytes[10620], 0xAA) << "the last send-string buffer ends before the images";

  // The raw buffer is the same memory the text accessors use.
  const ButtonTextSpan raw = profile.LaunchPathBytes(1);
  // The span writes straight into Bytes: a lone q followed by a zero unit reads back through
  // LaunchPath as the one-character string.
  raw[0] = 'q', raw[1] = 0, raw[2] = 0, raw[3] = 0;
  EXPECT_EQ(profile.LaunchPath(1), u"q");
  EXPECT_EQ(profile.SendTextBytes(0).data(), profile.Bytes.data() + 6452);
}

TEST(ProfileData, FlagsAndReservedValuesLandAtTheirOffsets) {
  ProfileData profile;
  profile.SetReservedA(-2);
  profile.SetReservedB(0x01020304);
  profile.SetAutoSwitchOff(true);
  // Both reserved values are little-endian 32-bit: -2 is FE FF FF FF and 0x01020304 is 04 03 02
  // 01.
  EXPECT_EQ(Bytes(profile.Bytes.begin() + 11663, profile.Bytes.begin() + 11671),
            (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01}));
  EXPECT_EQ(profile.Bytes[11755], 1);
  // A default-constructed profile is all zero and none of these setters touches a checksum, so
  // exactly the eight reserved bytes and the off flag are non-zero.
  EXPECT_EQ(std::count(profile.Bytes.begin(), profile.Bytes.end(), 0), 11789 - 9);
}

TEST(ProfileData, GModeAndReportedSettingsKeepTheHeaderChecksumRight) {
  ProfileData profile = ProfileData::Default(0);
  profile.SetGMode(true);
  // G mode is the first settings byte, so setting it lifts the header checksum by one, from 0x833A
  // to 0x833B.
  EXPECT_EQ(profile.Bytes[11644], 1);
  EXPECT_EQ(profile.Bytes[11644 + 17], 0x3B);
  EXPECT_EQ(profile.Bytes[11644 + 18], 0x83);
  EXPECT_TRUE(profile.GMode());

  const std::array<std::uint8_t, 17> reported = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
  // The 17 reported bytes replace the header's settings and the checksum is recomputed from them,
  // while the 4-byte value after the header stays untouched.
  profile.SetSettingsBytes(reported);
  // 0x8032 + 153 = 0x80CB.
  EXPECT_EQ(profile.Bytes[11644 + 17], 0xCB);
  EXPECT_EQ(profile.Bytes[11644 + 18], 0x80);
  EXPECT_EQ(profile.Bytes[11663], 1) << "reserved value A follows the header untouched";
}

TEST(ProfileData, RebuildTakesTheImagesFromTheRecordsAndSealsEverything) {
  ProfileData profile = ProfileData::Default(1);
  KeyAssignmentRecord record = profile.KeyRecord(1);
  record.SetName(u"Fire");
  record.Function().SetKindByte(0x04);
  record.Function().SetFunctionId(0);
  record.Function().SetRepeatCount(3);
  record.Function().SetEventCount(2);
  record.Function().SetEvent(0, 0x0004);
  record.Function().SetEvent(1, 0x4004);
  record.Function().SetExtra(0x0102);
  profile.SetKeyRecord(1, record);
  // Changing the header behind the setters leaves its checksum stale, which gives the rebuild
  // something to fix.
  profile.Bytes[11644 + 3] = 0x09;  // a settings byte changed without its checksum

  EXPECT_EQ(profile.Bytes[1084 + 300], 'F') << "button 1's record starts at 1384";
  EXPECT_EQ(profile.Bytes[10620 + 256], 0x07) << "images change only when rebuilt";
  // The rebuild copies each record's block into its image with a fresh image checksum, recomputes
  // the settings header checksum and seals the profile checksum, as the checks below confirm.
  profile.RebuildImagesAndChecksums();

  Bytes image(256, 0);
  // The image is the function block: kind, id, repeat count 3 and two events, with the companion
  // word 0x0102 at byte 252.
  Put(image, 0, {0x04, 0x00, 0x03, 0x02, 0x04, 0x00, 0x04, 0x40});
  Put(image, 252, {0x02, 0x01});
  // 0x8032 + 4 + 3 + 2 + 4 + 4 + 0x40 + 2 + 1 = 0x8086.
  Put(image, 254, {0x86, 0x80});
  EXPECT_EQ(Bytes(profile.Bytes.begin() + 10620 + 256, profile.Bytes.begin() + 10620 + 512), image);
  // 0x833A + 9 - 2 = 0x8341.
  EXPECT_EQ(profile.Bytes[11644 + 17], 0x41);
  EXPECT_EQ(profile.Bytes[11644 + 18], 0x83);
  EXPECT_TRUE(profile.ChecksumValid());
  EXPECT_EQ(profile.KeyImageBytes().data(), profile.Bytes.data() + 10620);
}

TEST(ProfileData, ParseRefusesWrongSizesAndChecksums) {
  const ProfileData good = ProfileData::Default(2);
  Bytes bytes(good.Bytes.begin(), good.Bytes.end());
  ASSERT_TRUE(ParseProfileData(bytes).Ok());
  EXPECT_EQ(ParseProfileData(bytes).Value(), good);

  Bytes longer = bytes;
  longer.push_back(0);
  // Parse errors state only the problem; the store tests show callers putting the file name in
  // front.
  EXPECT_EQ(ParseProfileData(longer).ErrorText(), "is 11790 bytes, expected 11789");
  Bytes shorter(bytes.begin(), bytes.end() - 1);
  EXPECT_EQ(ParseProfileData(shorter).ErrorText(), "is 11788 bytes, expected 11789");

  // Byte 5000 falls in button 2's launch path, which runs from 4368 to 5409. Setting its low bit
  // raises profile 3's sum by one, from 0xD458 to 0xD459.
  bytes[5000] ^= 0x01;  // one bit of a launch path
  const auto damaged = ParseProfileData(bytes);
  ASSERT_FALSE(damaged.Ok());
  EXPECT_EQ(damaged.ErrorText(), "has the checksum 0xD458 but its content sums to 0xD459");
}

TEST(ProfileData, ParseRefusesAKeyOfMoreThan125Events) {
  for (const int count : {125, 126, 255}) {
    ProfileData profile = ProfileData::Default(0);
    KeyAssignmentRecord record = profile.KeyRecord(2);
    record.Function().SetEventCount(static_cast<std::uint8_t>(count));
    profile.SetKeyRecord(2, record);
    // Sealing makes the profile checksum match, so only the event count can make parsing fail.
    profile.SealChecksum();
    const auto parsed = ParseProfileData(profile.Bytes);
    if (count == 125) {
      EXPECT_TRUE(parsed.Ok()) << parsed.ErrorText();
      continue;
    }
    ASSERT_FALSE(parsed.Ok()) << count;
    // Keys are named from P1, so index 2 is P3.
    EXPECT_EQ(parsed.ErrorText(), "key P3 has " + std::to_string(count) + " events, at most 125");
  }
}

TEST(KeyImage, NeverCarriesMoreThan125Events) {
  FunctionEntry function;
  function.View().SetEventCount(255);
  const KeyImage image = BuildKeyImage(function);
  // BuildKeyImage clamps the count to 125, because 125 two-byte words after the 4-byte header fill
  // the 254 bytes before the checksum; the checksum is then sealed over the clamped count.
  EXPECT_EQ(image[3], 125);
  EXPECT_TRUE(KeyImageChecksumValid(image));
}

}  // namespace
}  // namespace r36

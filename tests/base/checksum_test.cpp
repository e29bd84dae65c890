/*
 * Tests a 16-bit checksum that adds each byte to a start value and keeps only the low 16 bits. It
 * also checks how SealChecksum16 stores that sum in an image's last two bytes and how
 * HasValidChecksum16 checks it against the same start value.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/checksum.h"
#include "base/le_image.h"

namespace r36 {
namespace {

TEST(Checksum16, AddsBytesToStartAndDropsCarries) {
  // An empty range returns the start value unchanged.
  EXPECT_EQ(Checksum16({}, 0x8032), 0x8032);
  const std::vector<std::uint8_t> bytes{0x01, 0xFF, 0x80};
  EXPECT_EQ(Checksum16(bytes, 0xDBDB), 0xDBDB + 0x01 + 0xFF + 0x80);
  // 0xFFFF + 0x02 wraps to 0x0001.
  EXPECT_EQ(Checksum16(std::vector<std::uint8_t>{0x02}, 0xFFFF), 0x0001);
  // Enough 0xFF bytes to carry past 16 bits several times.
  const std::vector<std::uint8_t> many(1000, 0xFF);
  // 0x5678 + 1000 × 0xFF is 0x43A90, which keeps 0x3A90.
  EXPECT_EQ(Checksum16(many, 0x5678), static_cast<std::uint16_t>(0x5678 + 1000 * 0xFF));
}

TEST(Checksum16, SealedImageVerifiesAndAnyChangedByteIsDetected) {
  std::vector<std::uint8_t> image(256, 0);
  SealChecksum16(image, 0x8032);
  // The seal covers only the bytes before the last word: bytes 0–253 sum to 0, so offset 254 holds
  // just the start value, stored little-endian.
  EXPECT_EQ(GetU16(image, 254), 0x8032) << "all-zero image sums to the start value";
  image[10] = 0x42;
  // After any edit the image has to be sealed again before it verifies.
  SealChecksum16(image, 0x8032);
  EXPECT_TRUE(HasValidChecksum16(image, 0x8032));
  // The start value is part of the check, so an image sealed with one start value fails with
  // another.
  EXPECT_FALSE(HasValidChecksum16(image, 0xC4AA)) << "another start value";
  image[200] ^= 1;
  EXPECT_FALSE(HasValidChecksum16(image, 0x8032));
  // A one-byte image cannot hold the 16-bit word, so it is rejected.
  EXPECT_FALSE(HasValidChecksum16(std::vector<std::uint8_t>{0x32}, 0x8032)) << "too short to hold a checksum";
}

}  // namespace
}  // namespace r36

/*
 * Checks DecodeJpeg on small files made by EncodeJpeg: a colour picture must come out as BGR bytes
 * with each side kept in place, and a grey one as three equal bytes per pixel. Broken or oversized
 * inputs are built by cutting or patching a valid file. Each must return an error that starts with
 * the path passed in and names the problem.
 */
#include "skin/jpeg_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "skin/jpeg_test_file.h"

namespace r36 {
namespace {

using test::EncodeJpeg;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// 16 x 8 pixels: red on the left half, blue on the right half.
std::vector<std::uint8_t> RedBlueJpeg() {
  // RGB triples row by row, red (255, 0, 0) where x < 8 and blue (0, 0, 255) elsewhere; false asks
  // for colour, while the grey call passes true with one byte per pixel.
  std::vector<std::uint8_t> samples;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x)
      samples.insert(samples.end(),
                     {x < 8 ? std::uint8_t{255} : std::uint8_t{0}, 0, x < 8 ? std::uint8_t{0} : std::uint8_t{255}});
  return EncodeJpeg(16, 8, false, samples);
}

// Each byte of the pixel's B, G, R within `TOLERANCE` of the expected ones.
void ExpectNear(const Picture& picture, int x, int y, std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
  // Computed in size_t so large pictures cannot overflow an int; pixel (2, 4) in a 16-wide picture
  // starts at (4 * 16 + 2) * 3 = 198.
  const std::size_t at =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.Width) + static_cast<std::size_t>(x)) * 3;
  // JPEG compression is lossy, so exact bytes cannot be expected.
  constexpr int TOLERANCE = 24;
  EXPECT_NEAR(picture.Bgr[at], blue, TOLERANCE) << "blue at " << x << ", " << y;
  EXPECT_NEAR(picture.Bgr[at + 1], green, TOLERANCE) << "green at " << x << ", " << y;
  EXPECT_NEAR(picture.Bgr[at + 2], red, TOLERANCE) << "red at " << x << ", " << y;
}

TEST(JpegReader, DecodesColourIntoBgrBytes) {
  const auto picture = DecodeJpeg(RedBlueJpeg(), "red-blue.jpg");
  ASSERT_TRUE(picture) << picture.ErrorText();
  const Picture& p = picture.Value();
  ASSERT_EQ(p.Width, 16);
  ASSERT_EQ(p.Height, 8);
  ASSERT_EQ(p.Bgr.size(), 16u * 8u * 3u);
  // Arguments are in B, G, R order: x 2 lies in the red half and x 13 in the blue half.
  ExpectNear(p, 2, 4, 0, 0, 255);
  ExpectNear(p, 13, 4, 255, 0, 0);
}

TEST(JpegReader, DecodesGreyIntoThreeEqualBytes) {
  const auto picture = DecodeJpeg(EncodeJpeg(8, 4, true, std::vector<std::uint8_t>(32, 0x80)), "grey.jpg");
  ASSERT_TRUE(picture) << picture.ErrorText();
  ASSERT_EQ(picture.Value().Width, 8);
  ASSERT_EQ(picture.Value().Height, 4);
  ExpectNear(picture.Value(), 3, 2, 0x80, 0x80, 0x80);
}

// Sets the size in the frame header (SOF0: FF C0, length, precision, height, width).
std::vector<std::uint8_t> WithFrameSize(std::vector<std::uint8_t> bytes, int width, int height) {
  // i + 9 < size guarantees that bytes up to i + 8 exist; only the first SOF0 marker is patched,
  // and a file without one is returned unchanged.
  for (std::size_t i = 0; i + 9 < bytes.size(); ++i) {
    if (bytes[i] != 0xFF || bytes[i + 1] != 0xC0) continue;
    // Height and width are stored high byte first.
    bytes[i + 5] = static_cast<std::uint8_t>(height >> 8);
    bytes[i + 6] = static_cast<std::uint8_t>(height);
    bytes[i + 7] = static_cast<std::uint8_t>(width >> 8);
    bytes[i + 8] = static_cast<std::uint8_t>(width);
    break;
  }
  return bytes;
}

TEST(JpegReader, ReportsBrokenFilesWithoutEndingTheProcess) {
  const std::vector<std::uint8_t> valid = RedBlueJpeg();
  struct Case {
    const char* Name;
    std::vector<std::uint8_t> Bytes;
    const char* Expected;  // part of the message
  };
  // The two size limits are separate: 16384 x 16384 stays within the per-side limit but gives
  // 268435456 pixels, above 16777216.
  const std::vector<Case> cases = {
      {"empty", {}, "Empty input file"},
      {"not a JPEG", {'B', 'M', 1, 2, 3, 4, 5, 6}, "Not a JPEG file"},
      {"cut off in the headers", std::vector<std::uint8_t>(valid.begin(), valid.begin() + 30), "contains no image"},
      {"larger than the limit", WithFrameSize(valid, 20000, 8), "20000 x 8 pixels, more than 16384 on a side"},
      {"more pixels than the limit", WithFrameSize(valid, 16384, 16384),
       "16384 x 16384 pixels, more than 16777216 in all"},
      {"zero height", WithFrameSize(valid, 16, 0), "Empty JPEG image"},
  };
  for (const Case& c : cases) {
    // Names the failing case in the output; ASSERT_FALSE inside the loop ends the whole test at
    // the first input that decodes.
    SCOPED_TRACE(c.Name);
    const auto picture = DecodeJpeg(c.Bytes, "skins/broken.jpg");
    ASSERT_FALSE(picture);
    EXPECT_THAT(picture.ErrorText(), StartsWith("skins/broken.jpg: "));
    EXPECT_THAT(picture.ErrorText(), HasSubstr(c.Expected));
  }
}

}  // namespace
}  // namespace r36

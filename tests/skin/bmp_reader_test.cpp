/*
 * Tests DecodeBmp against files built with WriteBmpFile. One table of valid layouts covers 1, 4,
 * 8, 16, 24 and 32 bits, both row orders, 40, 108 and 124 byte headers, and colour masks. Each is
 * decoded and compared pixel by pixel through Picture::ColorAt. A second table takes a valid file,
 * rewrites header fields or cuts its length, and requires decoding to fail with an error that
 * starts with the file name and names the fault. One test checks that a zero-width file decodes as
 * an empty picture.
 */
#include "skin/bmp_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "base/le_image.h"
#include "skin/bmp_test_file.h"

namespace r36 {
namespace {

using test::BmpFileLayout;
using test::WriteBmpFile;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// A colour as Picture::ColorAt gives it: 0x00BBGGRR.
constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | g << 8 | b << 16; }

// Rgb packs red low, so for example Rgb(0x12, 0x34, 0x56) is 0x563412.
constexpr std::uint32_t K = Rgb(0, 0, 0);
constexpr std::uint32_t W = Rgb(255, 255, 255);

struct DecodeCase {
  const char* Name;
  BmpFileLayout Layout;
  std::vector<std::uint32_t> Expected;  // one colour per pixel, rows from the top down
};

// The 1-bit row of 9 pixels spills into a second byte. In the 16-bit cases, 0x4210 holds 16 in
// each 5-bit field, which is expected as 132. 0x8410 under 5-6-5 masks holds 16 in red and blue
// and 32 in the 6-bit green, expected as 132 and 130. Palette entries are 0x00RRGGBB, while 24-bit
// samples are B | G << 8 | R << 16.
std::vector<DecodeCase> DecodeCases() {
  return {
      {"1 bit, bottom-up, a row across a byte, palette size from the depth",
       {.Width = 9,
        .Height = 2,
        .BitsPerPixel = 1,
        .Palette = {0x000000, 0xFFFFFF},
        .ColoursUsed = 0,
        .Samples = {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0}},
       {W, K, K, K, K, K, K, K, W, K, W, K, K, K, K, K, W, K}},
      {"4 bits, top-down, short palette",
       {.Width = 3,
        .Height = -2,
        .BitsPerPixel = 4,
        .Palette = {0xFF0000, 0x00FF00, 0x0000FF},
        .Samples = {0, 1, 2, 2, 1, 0}},
       {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(0, 0, 255), Rgb(0, 255, 0), Rgb(255, 0, 0)}},
      {"8 bits, bottom-up",
       {.Width = 2, .Height = 2, .BitsPerPixel = 8, .Palette = {0x102030, 0x405060, 0x708090}, .Samples = {2, 0, 1, 2}},
       {Rgb(0x70, 0x80, 0x90), Rgb(0x10, 0x20, 0x30), Rgb(0x40, 0x50, 0x60), Rgb(0x70, 0x80, 0x90)}},
      {"16 bits, plain 5-5-5",
       {.Width = 4, .Height = 1, .BitsPerPixel = 16, .Samples = {0x7C00, 0x03E0, 0x001F, 0x4210}},
       {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(132, 132, 132)}},
      {"16 bits, 5-6-5 masks after a plain header",
       {.Width = 4,
        .Height = 1,
        .BitsPerPixel = 16,
        .Compression = 3,
        .Masks = {0xF800, 0x07E0, 0x001F},
        .Samples = {0xF800, 0x07E0, 0x001F, 0x8410}},
       {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(132, 130, 132)}},
      {"24 bits, bottom-up, padded rows",
       {.Width = 3, .Height = 2, .BitsPerPixel = 24, .Samples = {0x0000FF, 0x00FF00, 0xFF0000, 0x123456, 0xABCDEF, 0}},
       {Rgb(0, 0, 255), Rgb(0, 255, 0), Rgb(255, 0, 0), Rgb(0x12, 0x34, 0x56), Rgb(0xAB, 0xCD, 0xEF), K}},
      {"24 bits, top-down, V5 header",
       {.Width = 2,
        .Height = -2,
        .BitsPerPixel = 24,
        .HeaderSize = 124,
        .Samples = {0x112233, 0x445566, 0x778899, 0xAABBCC}},
       {Rgb(0x11, 0x22, 0x33), Rgb(0x44, 0x55, 0x66), Rgb(0x77, 0x88, 0x99), Rgb(0xAA, 0xBB, 0xCC)}},
      {"32 bits, plain, the fourth byte carries no colour",
       {.Width = 2, .Height = 1, .BitsPerPixel = 32, .Samples = {0xFF123456, 0x00ABCDEF}},
       {Rgb(0x12, 0x34, 0x56), Rgb(0xAB, 0xCD, 0xEF)}},
      {"32 bits, V4 header with red in the low byte",
       {.Width = 2,
        .Height = 1,
        .BitsPerPixel = 32,
        .Compression = 3,
        .HeaderSize = 108,
        .Masks = {0x000000FF, 0x0000FF00, 0x00FF0000},
        .Samples = {0x00563412, 0xFF0000FF}},
       {Rgb(0x12, 0x34, 0x56), Rgb(255, 0, 0)}},
  };
}

TEST(BmpReader, DecodesEveryDepthOrderAndHeader) {
  for (const DecodeCase& c : DecodeCases()) {
    SCOPED_TRACE(c.Name);
    const auto picture = DecodeBmp(WriteBmpFile(c.Layout), "case.bmp");
    ASSERT_TRUE(picture) << picture.ErrorText();
    const Picture& p = picture.Value();
    ASSERT_EQ(p.Width, c.Layout.Width);
    // A negative height marks top-down rows; the decoded picture always reports the positive
    // count.
    ASSERT_EQ(p.Height, c.Layout.Height < 0 ? -c.Layout.Height : c.Layout.Height);
    // Bgr holds three bytes per pixel with no row padding.
    ASSERT_EQ(p.Bgr.size(), static_cast<std::size_t>(p.Width * p.Height * 3));
    std::vector<std::uint32_t> colours;
    for (int y = 0; y < p.Height; ++y)
      for (int x = 0; x < p.Width; ++x) colours.push_back(p.ColorAt(x, y));
    EXPECT_EQ(colours, c.Expected);
  }
}

TEST(BmpReader, ZeroWidthGivesAnEmptyPicture) {
  const auto picture = DecodeBmp(WriteBmpFile({.Width = 0, .Height = 5}), "empty.bmp");
  ASSERT_TRUE(picture) << picture.ErrorText();
  EXPECT_TRUE(picture.Value().Empty());
}

// Rows here are (2*24+31)/32*4 = 8 bytes, so the pixel data is 16 bytes starting at 14+40 = 54.
// This is the figure the cut-off case expects.
BmpFileLayout Plain24() { return {.Width = 2, .Height = 2, .BitsPerPixel = 24, .Samples = {1, 2, 3, 4}}; }
BmpFileLayout Indexed8() {
  return {.Width = 2, .Height = 2, .BitsPerPixel = 8, .Palette = {0, 0xFFFFFF}, .Samples = {0, 1, 1, 0}};
}
BmpFileLayout Masked16(std::array<std::uint32_t, 3> masks) {
  return {.Width = 2, .Height = 1, .BitsPerPixel = 16, .Compression = 3, .Masks = masks, .Samples = {0, 0}};
}

struct HostileCase {
  const char* Name;
  BmpFileLayout Layout;
  // Damage edits the written bytes in place. The offsets it uses are those WriteBmpFile writes: 10
  // pixel offset, 14 header size, 18 width, 22 height, 28 bits per pixel, 30 compression, 46
  // colour count.
  std::function<void(std::vector<std::uint8_t>&)> Damage;
  const char* Expected;  // part of the error message
};

std::vector<HostileCase> HostileCases() {
  using Bytes = std::vector<std::uint8_t>;
  const auto keep = [](Bytes&) {};
  return {
      {"empty file", Plain24(), [](Bytes& b) { b.clear(); }, "not a Windows bitmap"},
      {"wrong signature", Plain24(), [](Bytes& b) { b[0] = 'P'; }, "not a Windows bitmap"},
      {"header cut off", Plain24(), [](Bytes& b) { b.resize(30); }, "header is cut off"},
      {"OS/2 header", Plain24(), [](Bytes& b) { PutU32(b, 14, 12); }, "header of 12 bytes"},
      {"last pixel byte missing", Plain24(), [](Bytes& b) { b.pop_back(); }, "need 16 bytes from offset 54"},
      {"huge width", Plain24(), [](Bytes& b) { PutI32(b, 18, 100000); }, "more than 16384 on a side"},
      {"lowest height", Plain24(), [](Bytes& b) { PutI32(b, 22, std::numeric_limits<std::int32_t>::min()); },
       "more than 16384 on a side"},
      {"largest size in a tiny file", Plain24(),
       [](Bytes& b) {
         // 16384 x 16384 = 268435456 pixels, which is over the 16777216 pixel limit even though
         // each side is allowed.
         PutI32(b, 18, 16384);
         PutI32(b, 22, -16384);
       },
       "16384 x 16384 pixels, more than 16777216 in all"},
      {"a long strip in a tiny file", Plain24(),
       [](Bytes& b) {
         // 16384 x 1024 is exactly 16777216 pixels, so only the length check can refuse it. Rows
         // of (16384*24+31)/32*4 = 49152 bytes times 1024 need 50331648 bytes.
         PutI32(b, 18, 16384);
         PutI32(b, 22, 1024);
       },
       "need 50331648 bytes"},
      {"negative width", Plain24(), [](Bytes& b) { PutI32(b, 18, -2); }, "negative width"},
      {"2 bits per pixel", Plain24(), [](Bytes& b) { PutU16(b, 28, 2); }, "2 bits per pixel"},
      {"run-length compression", Indexed8(), [](Bytes& b) { PutU32(b, 30, 1); }, "compression 1"},
      {"masks at 24 bits", Plain24(), [](Bytes& b) { PutU32(b, 30, 3); }, "colour masks with 24"},
      {"pixel offset past the end", Plain24(), [](Bytes& b) { PutU32(b, 10, 0xFFFFFFFF); }, "pixel offset"},
      {"pixel offset inside the header", Plain24(), [](Bytes& b) { PutU32(b, 10, 20); }, "pixel offset"},
      {"palette index out of range",
       {.Width = 2, .Height = 1, .BitsPerPixel = 8, .Palette = {0, 0xFFFFFF}, .Samples = {1, 5}},
       keep,
       "pixel (1, 0) uses colour 5 of a palette of 2"},
      {"4-bit index out of range",
       {.Width = 3, .Height = 1, .BitsPerPixel = 4, .Palette = {0, 0xFFFFFF}, .Samples = {0, 1, 15}},
       keep,
       "uses colour 15"},
      {"palette of 300 colours", Indexed8(), [](Bytes& b) { PutU32(b, 46, 300); }, "more than 256"},
      {"palette running into the pixels", Indexed8(), [](Bytes& b) { PutU32(b, 46, 200); }, "does not fit"},
      {"overlapping masks", Masked16({0xF800, 0x0FE0, 0x001F}), keep, "colour mask 0x00000FE0"},
      {"mask with a gap", Masked16({0xF801, 0x07E0, 0x001E}), keep, "colour mask 0x0000F801"},
      {"mask beyond 16 bits", Masked16({0x1F800, 0x07E0, 0x001F}), keep, "colour mask 0x0001F800"},
  };
}

// Every damaged file must fail, and its message must begin with the exact name passed in, followed
// by ": ".
TEST(BmpReader, RefusesHostileFilesNamingFileAndFault) {
  for (const HostileCase& c : HostileCases()) {
    SCOPED_TRACE(c.Name);
    std::vector<std::uint8_t> bytes = WriteBmpFile(c.Layout);
    c.Damage(bytes);
    const auto picture = DecodeBmp(bytes, "skins/hostile.bmp");
    ASSERT_FALSE(picture);
    EXPECT_THAT(picture.ErrorText(), StartsWith("skins/hostile.bmp: "));
    EXPECT_THAT(picture.ErrorText(), HasSubstr(c.Expected));
  }
}

}  // namespace
}  // namespace r36

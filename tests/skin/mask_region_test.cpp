/*
 * Tests RegionFromMask, which reads a bitmap mask and returns one rectangle for each horizontal
 * run of pixels that differ from the key colour, or no value when the file cannot be used. SHAPE
 * is written in each supported depth and layout, with samples chosen so that after the format's
 * packing they equal KEY or just miss it. Every case must give SHAPE_RECTS. Further tests check
 * that the file name's extension does not matter, that an all-key mask gives an empty region, and
 * which files yield no region.
 */
#include "skin/mask_region.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "skin/bmp_test_file.h"
#include "support/temp_folder.h"

namespace r36 {

// Must live in namespace r36 so that gtest finds it by argument-dependent lookup and prints
// RegionRect values in failure messages.
void PrintTo(const RegionRect& r, std::ostream* out) {
  *out << "(" << r.Left << ", " << r.Top << ")-(" << r.Right << ", " << r.Bottom << ")";
}

namespace {

using test::BmpFileLayout;
using test::TempFolder;
using test::WriteBmpFile;
using test::WriteBytes;

// Red 0xFF, green 0x83, blue 0x0F: in the 16-bit formats only the top bits of each byte
// count, and green packs differently into 5-6-5 (0x20) and 5-5-5 (0x10).
constexpr std::uint32_t KEY = 0x000F83FF;

// '.' and ',' show the key colour, '#' does not; ',' uses a second palette entry of the
// key colour where there is a palette. Row 2 has a run that reaches the right edge, row 3
// a run made of the last column alone.
constexpr const char* SHAPE[] = {
    "..##..",
    ".####,",
    "##..##",
    ",....#",
};
constexpr int SHAPE_WIDTH = 6;
constexpr int SHAPE_HEIGHT = 4;

// Rectangles are Left, Top, Right, Bottom, with Right and Bottom exclusive. Row 1 ".####," gives
// {1, 1, 5, 2}, and the lone '#' at the end of row 3 gives {5, 3, 6, 4}.
const std::vector<RegionRect> SHAPE_RECTS = {
    {2, 0, 4, 1}, {1, 1, 5, 2}, {0, 2, 2, 3}, {4, 2, 6, 3}, {5, 3, 6, 4},
};

struct MaskCase {
  const char* Name;
  BmpFileLayout Format;  // depth, order, header, masks and palette; the samples come from SHAPE
  std::uint32_t Key;     // samples for '.', ',' and '#'
  std::uint32_t OtherKey;
  std::uint32_t NotKey;
};

// Samples and palette entries are written as 0xRRGGBB, whereas KEY keeps red in its low byte. In
// 5-6-5, 0xFC01 packs red 0xFF as 11111, green 0x83 as 100000 and blue 0x0F as 00001; clearing the
// last bit gives the non-key sample. Palette entry 0 differs from the key only in blue.
std::vector<MaskCase> MaskCases() {
  return {
      {"8 bits: palette entries are compared, not indices",
       {.BitsPerPixel = 8, .Palette = {0xFF830E, 0xFF830F, 0x000000, 0xFF830F}},
       1,
       3,
       0},
      {"16 bits 5-6-5",
       {.BitsPerPixel = 16, .Compression = 3, .Masks = {0xF800, 0x07E0, 0x001F}},
       0xFC01,
       0xFC01,
       0xFC00},
      {"16 bits plain 5-5-5, top-down", {.Height = -1, .BitsPerPixel = 16}, 0x7E01, 0x7E01, 0x7E00},
      {"24 bits", {.BitsPerPixel = 24}, 0xFF830F, 0xFF830F, 0xFF830E},
      {"24 bits, top-down, V5 header",
       {.Height = -1, .BitsPerPixel = 24, .HeaderSize = 124},
       0xFF830F,
       0xFF830F,
       0xFF830E},
      {"32 bits: the whole pixel is compared", {.BitsPerPixel = 32}, 0x00FF830F, 0x00FF830F, 0xFFFF830F},
  };
}

// The sign of the case's Height only chooses top-down or bottom-up. The samples always follow
// SHAPE's row order.
std::vector<std::uint8_t> ShapeFile(const MaskCase& c) {
  BmpFileLayout layout = c.Format;
  layout.Width = SHAPE_WIDTH;
  layout.Height = c.Format.Height < 0 ? -SHAPE_HEIGHT : SHAPE_HEIGHT;
  for (const char* row : SHAPE)
    for (const char* p = row; *p != '\0'; ++p)
      layout.Samples.push_back(*p == '.' ? c.Key : *p == ',' ? c.OtherKey : c.NotKey);
  return WriteBmpFile(layout);
}

TEST(MaskRegion, OneRectanglePerRunOfNonKeyPixelsIncludingTheLastColumn) {
  TempFolder folder;
  for (const MaskCase& c : MaskCases()) {
    SCOPED_TRACE(c.Name);
    WriteBytes(folder / "mask.bmp", ShapeFile(c));
    const auto region = RegionFromMask(folder / "mask.bmp", KEY);
    ASSERT_TRUE(region.has_value());
    EXPECT_EQ(*region, SHAPE_RECTS);
  }
}

// The file holds bitmap bytes under a JPEG name and the region is still read. So, unlike
// LoadPicture, RegionFromMask does not choose a decoder by extension.
TEST(MaskRegion, IsReadAsABitmapWhateverItsName) {
  TempFolder folder;
  WriteBytes(folder / "mask.JPG", ShapeFile(MaskCases()[3]));
  const auto region = RegionFromMask(folder / "mask.JPG", KEY);
  ASSERT_TRUE(region.has_value());
  EXPECT_EQ(*region, SHAPE_RECTS);
}

TEST(MaskRegion, AllKeyMaskGivesAnEmptyRegion) {
  TempFolder folder;
  WriteBytes(
      folder / "mask.bmp",
      WriteBmpFile({.Width = 2, .Height = 2, .BitsPerPixel = 24, .Samples = {0xFF830F, 0xFF830F, 0xFF830F, 0xFF830F}}));
  const auto region = RegionFromMask(folder / "mask.bmp", KEY);
  ASSERT_TRUE(region.has_value());
  EXPECT_TRUE(region->empty());
}

TEST(MaskRegion, UnreadableOrUnsupportedMaskGivesNoRegion) {
  struct Case {
    const char* Name;
    std::vector<std::uint8_t> Bytes;
  };
  const std::vector<Case> cases = {
      {"4 bits per pixel",
       WriteBmpFile({.Width = 2, .Height = 1, .BitsPerPixel = 4, .Palette = {0, 0xFFFFFF}, .Samples = {0, 1}})},
      {"1 bit per pixel",
       WriteBmpFile({.Width = 2, .Height = 1, .BitsPerPixel = 1, .Palette = {0, 0xFFFFFF}, .Samples = {0, 1}})},
      {"palette index out of range",
       WriteBmpFile({.Width = 2, .Height = 1, .BitsPerPixel = 8, .Palette = {0}, .Samples = {0, 7}})},
      {"no pixels", WriteBmpFile({.Width = 0, .Height = 3, .BitsPerPixel = 24})},
      {"not a bitmap", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0}},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteBytes(folder / "mask.bmp", c.Bytes);
    EXPECT_FALSE(RegionFromMask(folder / "mask.bmp", KEY).has_value());
  }
  // A missing file also gives no value, not an empty region.
  EXPECT_FALSE(RegionFromMask(folder / "missing.bmp", KEY).has_value());
}

}  // namespace
}  // namespace r36

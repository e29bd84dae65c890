/*
 * Tests LoadPicture and IsJpegFileName. The decoder is picked by a .jpg or .jpeg extension in any
 * letter case. A missing file, or one with no pixels, loads as an empty picture, while a damaged
 * or oversized file is an error whose text names the file. A limit cuts the picture from the right
 * and bottom, and 0 means no limit. Numbered gives every pixel a sample that encodes its place, so
 * the cut test can check that the kept pixels did not move.
 */
#include "skin/picture_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "skin/bmp_layout.h"
#include "skin/bmp_test_file.h"
#include "skin/jpeg_test_file.h"
#include "support/temp_folder.h"

namespace r36 {
namespace {

using test::BmpFileLayout;
using test::EncodeJpeg;
using test::TempFolder;
using test::WriteBmpFile;
using test::WriteBytes;
using ::testing::HasSubstr;

// 5 x 4 pixels whose 24-bit sample is 0x00YYXX, so every pixel tells where it came from.
BmpFileLayout Numbered() {
  // Each sample is y << 8 | x, so pixel (3, 2) holds 0x000203.
  BmpFileLayout layout{.Width = 5, .Height = 4, .BitsPerPixel = 24};
  for (std::uint32_t y = 0; y < 4; ++y)
    for (std::uint32_t x = 0; x < 5; ++x) layout.Samples.push_back(y << 8 | x);
  return layout;
}

TEST(PictureFile, ChoosesTheDecoderByExtensionInAnyCase) {
  struct Case {
    const char* Name;
    bool Jpeg;
  };
  // Only the last extension counts, so "a.jpg.bmp" is a bitmap. ".jpg" counts as JPEG, while "jpg"
  // has no extension at all.
  const Case cases[] = {
      {"a.jpg", true},  {"a.JPG", true},      {"a.JpEg", true},  {"a.jpeg", true}, {".jpg", true},
      {"a.bmp", false}, {"a.jpg.bmp", false}, {"a.jpgx", false}, {"jpg", false},   {"a.png", false},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(IsJpegFileName(c.Name), c.Jpeg);
    // A bitmap file decodes under every name that does not call for JPEG.
    WriteBytes(folder / c.Name, WriteBmpFile(Numbered()));
    const auto picture = LoadPicture(folder / c.Name, 0, 0);
    EXPECT_EQ(picture.Ok(), !c.Jpeg);
    if (c.Jpeg) {
      EXPECT_THAT(picture.ErrorText(), HasSubstr("Not a JPEG file"));
    }
  }
}

TEST(PictureFile, LoadsJpegUnderAnUpperCaseNameAndCutsIt) {
  TempFolder folder;
  WriteBytes(folder / "photo.JPEG", EncodeJpeg(16, 8, true, std::vector<std::uint8_t>(16 * 8, 0x40)));
  // A width limit of 10 cuts the 16 × 8 grey JPEG to 10 × 8. Bgr still holds three bytes for each
  // pixel, even though the source is grey.
  const auto picture = LoadPicture(folder / "photo.JPEG", 10, 0);
  ASSERT_TRUE(picture) << picture.ErrorText();
  EXPECT_EQ(picture.Value().Width, 10);
  EXPECT_EQ(picture.Value().Height, 8);
  EXPECT_EQ(picture.Value().Bgr.size(), 10u * 8u * 3u);
}

TEST(PictureFile, MissingFileAndPictureWithoutPixelsAreNoPicture) {
  TempFolder folder;
  // A missing file is a success that yields an empty picture, not an error.
  const auto missing = LoadPicture(folder / "missing.bmp", 0, 0);
  ASSERT_TRUE(missing) << missing.ErrorText();
  EXPECT_TRUE(missing.Value().Empty());

  WriteBytes(folder / "empty.bmp", WriteBmpFile({.Width = 7, .Height = 0}));
  const auto empty = LoadPicture(folder / "empty.bmp", 0, 0);
  ASSERT_TRUE(empty) << empty.ErrorText();
  EXPECT_TRUE(empty.Value().Empty());
}

TEST(PictureFile, DamagedOrOversizedFileIsAnErrorNamingTheFile) {
  TempFolder folder;
  std::vector<std::uint8_t> damaged = WriteBmpFile(Numbered());
  damaged.resize(damaged.size() - 1);
  WriteBytes(folder / "damaged.bmp", damaged);
  const auto picture = LoadPicture(folder / "damaged.bmp", 0, 0);
  ASSERT_FALSE(picture);
  EXPECT_THAT(picture.ErrorText(), HasSubstr((folder / "damaged.bmp").string()));

  // A sparse file: its size is refused before anything is read.
  WriteBytes(folder / "huge.bmp", WriteBmpFile(Numbered()));
  std::filesystem::resize_file(folder / "huge.bmp", MAX_PICTURE_FILE_BYTES + 1);
  const auto huge = LoadPicture(folder / "huge.bmp", 0, 0);
  ASSERT_FALSE(huge);
  EXPECT_THAT(huge.ErrorText(), HasSubstr("more than"));
}

TEST(PictureFile, CutsToTheLimitDroppingRightAndBottom) {
  struct Case {
    int MaxWidth;
    int MaxHeight;
    int Width;
    int Height;
  };
  // A limit of 0 keeps that side whole. A limit above the picture's size changes nothing, and a 1
  // × 1 limit keeps only pixel (0, 0).
  const Case cases[] = {
      {0, 0, 5, 4}, {3, 0, 3, 4}, {0, 2, 5, 2}, {3, 2, 3, 2}, {5, 4, 5, 4}, {10, 10, 5, 4}, {1, 1, 1, 1},
  };
  TempFolder folder;
  WriteBytes(folder / "numbered.bmp", WriteBmpFile(Numbered()));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "limit " << c.MaxWidth << " x " << c.MaxHeight);
    const auto picture = LoadPicture(folder / "numbered.bmp", c.MaxWidth, c.MaxHeight);
    ASSERT_TRUE(picture) << picture.ErrorText();
    const Picture& p = picture.Value();
    ASSERT_EQ(p.Width, c.Width);
    ASSERT_EQ(p.Height, c.Height);
    ASSERT_EQ(p.Bgr.size(), static_cast<std::size_t>(c.Width * c.Height * 3));
    // Sample 0x00YYXX decodes to red 0, green y, blue x.
    for (int y = 0; y < p.Height; ++y)
      for (int x = 0; x < p.Width; ++x) EXPECT_EQ(p.ColorAt(x, y), static_cast<std::uint32_t>(y << 8 | x << 16));
  }
}

}  // namespace
}  // namespace r36

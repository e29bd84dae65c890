// A tiled picture must give exactly the pixels of the picture it came from, for copies
// across tile edges and picture edges, and after pastes into tiles that shared their copy.

#include "skin/tiled_picture.h"

#include <gtest/gtest.h>

#include "skin/picture_blit.h"

namespace r36 {
namespace {

// Sizes that are no multiple of the tiles, so that the last row and column of tiles are cut.
constexpr int WIDTH = 50;
constexpr int HEIGHT = 37;

Picture Blank(int width = WIDTH, int height = HEIGHT) {
  return Picture{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3, 0)};
}

Picture Pattern(int width, int height, std::uint32_t seed) {
  Picture picture = Blank(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      PutColor(picture, x, y, (static_cast<std::uint32_t>(x * 7919 + y * 104729) ^ seed) & 0xFFFFFF);
  return picture;
}

// A flat background with one patterned button: all whole background tiles are alike.
Picture Screen() {
  Picture screen = Blank();
  FillRect(screen, {0, 0, WIDTH, HEIGHT}, 0x302010);
  CopyRect(screen, Pattern(WIDTH, HEIGHT, 0x5A5A5A), {18, 3, 30, 14});
  return screen;
}

TEST(TiledPictureTest, GivesThePicturesPixelsFromSharedTiles) {
  const Picture whole = Screen();
  const TiledPicture tiled(whole);
  // Of the 12 tiles, one copy for the five whole background tiles, one for the button's, one
  // each for the cut ones along the right edge, along the bottom edge and in the corner.
  EXPECT_EQ(tiled.OwnBytes(), 5 * TILE_BYTES);
  EXPECT_EQ(tiled.Whole().Bgr, whole.Bgr);
  const SkinRect copies[] = {
      {15, 3, 33, 17},          // across tile edges, part button, part background
      {44, 29, 60, 50},         // past the right and bottom edges
      {-5, -5, 3, 3},           // before the top-left corner
      {48, 32, WIDTH, HEIGHT},  // inside the cut last tile
  };
  for (const SkinRect& rect : copies) {
    Picture expected = Blank();
    Picture actual = Blank();
    CopyRect(expected, whole, rect);
    tiled.CopyRectTo(actual, rect);
    EXPECT_EQ(actual.Bgr, expected.Bgr) << rect.Left << "," << rect.Top << "," << rect.Right << "," << rect.Bottom;
  }
  EXPECT_EQ(tiled.ColorAt(49, 36), whole.ColorAt(49, 36));
  EXPECT_EQ(tiled.ColorAt(20, 5), whole.ColorAt(20, 5));
}

TEST(TiledPictureTest, APasteChangesOnlyTheTilesUnderIt) {
  Picture whole = Screen();
  TiledPicture tiled(whole);
  const Picture piece = Pattern(12, 9, 0x123456);
  // Over two background tiles that shared their copy with all the others, partly off the picture.
  CopyRectFrom(whole, {40, 20, 60, 40}, piece, 1, 1);
  tiled.PasteRect({40, 20, 60, 40}, piece, 1, 1);
  CopyRectFrom(whole, {2, 2, 6, 6}, piece, 0, 0);
  tiled.PasteRect({2, 2, 6, 6}, piece, 0, 0);
  EXPECT_EQ(tiled.Whole().Bgr, whole.Bgr);
}

TEST(TiledPictureTest, AnEmptyPictureHasNoTiles) {
  const TiledPicture empty(Picture{});
  EXPECT_TRUE(empty.Empty());
  EXPECT_EQ(empty.OwnBytes(), 0u);
  EXPECT_TRUE(empty.Whole().Bgr.empty());
}

}  // namespace
}  // namespace r36

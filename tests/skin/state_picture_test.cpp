// A compacted state picture must give exactly the pixels of the whole picture it came
// from, for copies across tile edges and picture edges, after pastes and after Normal
// changes under it.

#include "skin/state_picture.h"

#include <gtest/gtest.h>

#include "skin/picture_blit.h"

namespace r36 {
namespace {

// Sizes that are no multiple of the tiles, so that the last row and column of tiles are cut.
constexpr int WIDTH = 50;
constexpr int HEIGHT = 37;

Picture Pattern(int width, int height, std::uint32_t seed) {
  Picture picture{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      PutColor(picture, x, y, (static_cast<std::uint32_t>(x * 7919 + y * 104729) ^ seed) & 0xFFFFFF);
  return picture;
}

// Normal with one rectangle of other pixels, as a button's look in a state picture.
Picture NormalWithButton(const Picture& normal, const SkinRect& button) {
  Picture state = normal;
  CopyRect(state, Pattern(WIDTH, HEIGHT, 0x5A5A5A), button);
  return state;
}

Picture Blank() { return Picture{WIDTH, HEIGHT, std::vector<std::uint8_t>(WIDTH * HEIGHT * 3, 0)}; }

const SkinRect BUTTON{18, 3, 30, 14};
const SkinRect COPIES[] = {
    {0, 0, WIDTH, HEIGHT},    // everything
    {15, 3, 33, 17},          // across tile edges, part button, part Normal
    {44, 29, 60, 50},         // past the right and bottom edges
    {-5, -5, 3, 3},           // before the top-left corner
    {0, 0, 0, 10},            // empty
    {48, 32, WIDTH, HEIGHT},  // inside the cut last tile
};

TEST(StatePictureTest, CompactedCopiesGiveTheWholePicturesPixels) {
  const Picture normal = Pattern(WIDTH, HEIGHT, 0);
  const Picture whole = NormalWithButton(normal, BUTTON);
  StatePicture compact(whole);
  compact.Compact(normal);
  EXPECT_LT(compact.OwnBytes(), whole.Bgr.size() / 2) << "only the button's tiles are kept";
  for (const SkinRect& rect : COPIES) {
    Picture expected = Blank();
    Picture actual = Blank();
    CopyRect(expected, whole, rect);
    compact.CopyRectTo(actual, rect, normal);
    EXPECT_EQ(actual.Bgr, expected.Bgr) << rect.Left << "," << rect.Top << "," << rect.Right << "," << rect.Bottom;
  }
  EXPECT_EQ(compact.ColorAt(25, 10, normal), whole.ColorAt(25, 10));
  EXPECT_EQ(compact.ColorAt(2, 2, normal), whole.ColorAt(2, 2));
}

TEST(StatePictureTest, PastesAndChangesOfNormalAreTheWholePicturesToo) {
  Picture normal = Pattern(WIDTH, HEIGHT, 0);
  Picture whole = NormalWithButton(normal, BUTTON);
  StatePicture compact(whole);
  compact.Compact(normal);
  const Picture piece = Pattern(12, 9, 0x123456);

  // A piece pasted over button and Normal tiles alike, partly off the picture.
  CopyRectFrom(whole, {40, 2, 60, 20}, piece, 1, 1);
  compact.PasteRect({40, 2, 60, 20}, piece, 1, 1, normal);
  // Normal changes under both button and plain tiles; the state picture keeps what it showed.
  const SkinRect changed{0, 0, 30, 20};
  compact.Detach(changed, normal);
  CopyRect(normal, Pattern(WIDTH, HEIGHT, 0xABCDEF), changed);

  Picture expected = Blank();
  Picture actual = Blank();
  CopyRect(expected, whole, {0, 0, WIDTH, HEIGHT});
  compact.CopyRectTo(actual, {0, 0, WIDTH, HEIGHT}, normal);
  EXPECT_EQ(actual.Bgr, expected.Bgr);
}

// Two buttons of one flat colour, each two whole tiles: four tiles of the same pixels.
TEST(StatePictureTest, TilesOfTheSamePixelsShareOneCopyUntilOneIsWritten) {
  Picture normal = Pattern(WIDTH, HEIGHT, 0);
  Picture whole = normal;
  FillRect(whole, {0, 0, 32, 16}, 0x2040F0);
  FillRect(whole, {16, 16, 48, 32}, 0x2040F0);
  StatePicture compact(whole);
  compact.Compact(normal);
  EXPECT_EQ(compact.OwnBytes(), 16u * 16u * 3u) << "one copy for the four flat tiles";

  // Written in one tile: the other three keep the flat colour; Normal changing under
  // the picture changes nothing it shows.
  const Picture piece = Pattern(8, 8, 0x654321);
  CopyRectFrom(whole, {20, 20, 28, 28}, piece, 0, 0);
  compact.PasteRect({20, 20, 28, 28}, piece, 0, 0, normal);
  compact.Detach({0, 0, WIDTH, HEIGHT}, normal);
  CopyRect(normal, Pattern(WIDTH, HEIGHT, 0xABCDEF), {0, 0, WIDTH, HEIGHT});

  Picture expected = Blank();
  Picture actual = Blank();
  CopyRect(expected, whole, {0, 0, WIDTH, HEIGHT});
  compact.CopyRectTo(actual, {0, 0, WIDTH, HEIGHT}, normal);
  EXPECT_EQ(actual.Bgr, expected.Bgr);
}

TEST(StatePictureTest, LooksOfNormalAndPicturesOfAnotherSize) {
  const Picture normal = Pattern(WIDTH, HEIGHT, 0);
  const StatePicture same = StatePicture::SameAs(normal);
  EXPECT_FALSE(same.Empty());
  EXPECT_EQ(same.OwnBytes(), 0u);
  Picture actual = Blank();
  same.CopyRectTo(actual, {0, 0, WIDTH, HEIGHT}, normal);
  EXPECT_EQ(actual.Bgr, normal.Bgr);

  // A smaller picture cannot read Normal's pixels: it stays whole and copies only its own area.
  const Picture small = Pattern(20, 10, 0x777777);
  StatePicture kept(small);
  kept.Compact(normal);
  EXPECT_EQ(kept.OwnBytes(), small.Bgr.size());
  Picture expected = Blank();
  actual = Blank();
  CopyRect(expected, small, {0, 0, WIDTH, HEIGHT});
  kept.CopyRectTo(actual, {0, 0, WIDTH, HEIGHT}, normal);
  EXPECT_EQ(actual.Bgr, expected.Bgr);

  EXPECT_TRUE(StatePicture().Empty());
}

}  // namespace
}  // namespace r36

/*
 * Tests ScrollBarParts, ScrollBarHit and ScrollBarCell on a bar 200 long and 18 thick, with arrows
 * 18 long. ScrollRange reads as minimum, maximum, page and position. The thumb's length follows
 * the share of the range in view, and its place follows the position. Hits map a point to a part,
 * with exclusive right and bottom edges. A cell picks a part's 18-pixel square in the picture by
 * part, orientation and look.
 */
#include "skin/scroll_bar_geometry.h"

#include <gtest/gtest.h>

namespace r36 {
namespace {

// A vertical bar 200 long and 18 thick, arrows of 18: the track runs from 18 to 182 (164).
constexpr int LENGTH = 200, THICK = 18, ARROW = 18;

TEST(ScrollBarGeometry, ThumbLengthAndPlaceFollowPageAndPosition) {
  struct Case {
    const char* Name;
    ScrollRange Range;
    int ThumbTop, ThumbBottom;
  };
  // The thumb can travel 164 − 16 = 148 over 90 positions (0 to 99 − 10 + 1). At position 90 it
  // sits at 166 to 182. With everything in view the thumb fills the track, and with nothing to
  // scroll it has zero length at the track's start.
  const Case cases[] = {
      // 100 rows, 10 in view: a tenth of the track (16.4 → 16).
      {"top", {0, 99, 10, 0}, 18, 34},
      {"bottom", {0, 99, 10, 90}, 166, 182},
      {"middle", {0, 99, 10, 45}, 92, 108},  // 45 × 148 / 90 = 74
      {"everything in view", {0, 9, 10, 0}, 18, 182},
      {"nothing to scroll", {0, 0, 0, 0}, 18, 18},
  };
  for (const Case& c : cases) {
    const auto parts = ScrollBarParts(LENGTH, THICK, true, ARROW, c.Range);
    EXPECT_EQ(parts[THUMB].Top, c.ThumbTop) << c.Name;
    EXPECT_EQ(parts[THUMB].Bottom, c.ThumbBottom) << c.Name;
    EXPECT_EQ(parts[TRACK_BEFORE].Bottom, parts[THUMB].Top) << c.Name;
    EXPECT_EQ(parts[TRACK_AFTER].Top, parts[THUMB].Bottom) << c.Name;
    EXPECT_EQ(parts[SECOND_ARROW], (SkinRect{0, 182, 18, 200})) << c.Name;
  }
}

TEST(ScrollBarGeometry, HitsArrowsTracksAndThumb) {
  const auto parts = ScrollBarParts(LENGTH, THICK, true, ARROW, {0, 99, 10, 45});
  struct Case {
    int X, Y;
    ScrollPart Part;
  };
  // Edges are exclusive: y 17 is still the first arrow and y 18 is already the track. x 18 equals
  // the thickness and so misses the bar, and so do x −1 and y 200.
  const Case cases[] = {{9, 0, FIRST_ARROW},    {9, 17, FIRST_ARROW},   {9, 18, TRACK_BEFORE}, {9, 91, TRACK_BEFORE},
                        {9, 92, THUMB},         {9, 107, THUMB},        {9, 108, TRACK_AFTER}, {9, 181, TRACK_AFTER},
                        {9, 182, SECOND_ARROW}, {9, 199, SECOND_ARROW}, {9, 200, NO_PART},     {18, 50, NO_PART},
                        {-1, 50, NO_PART}};
  for (const Case& c : cases)
    EXPECT_EQ(ScrollBarHit(parts, LENGTH, THICK, true, c.X, c.Y), c.Part) << c.X << "," << c.Y;
}

TEST(ScrollBarGeometry, HorizontalBarsRunAlongXAndUseTheRightHalfOfThePicture) {
  const auto parts = ScrollBarParts(LENGTH, THICK, false, ARROW, {0, 99, 10, 0});
  EXPECT_EQ(parts[FIRST_ARROW], (SkinRect{0, 0, 18, 18}));
  EXPECT_EQ(parts[THUMB], (SkinRect{18, 0, 34, 18}));
  EXPECT_EQ(ScrollBarHit(parts, LENGTH, THICK, false, 190, 9), SECOND_ARROW);
  // The look picks the row in these cases: normal at y 0, hot at y 18 and pressed at y 36.
  EXPECT_EQ(ScrollBarCell(THUMB, false, LOOK_PRESSED), (SkinRect{108, 36, 126, 54}));
  EXPECT_EQ(ScrollBarCell(TRACK_AFTER, true, LOOK_HOT), (SkinRect{54, 18, 72, 36}));
  EXPECT_EQ(ScrollBarCell(SECOND_ARROW, true, LOOK_NORMAL), (SkinRect{18, 0, 36, 18}));
}

}  // namespace
}  // namespace r36

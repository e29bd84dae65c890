/*
 * Checks the point tests for controls. HitRect takes a rectangle whose right and bottom edges are
 * outside, plus left and right slants, and asks whether a point lies between the edges of its row.
 * SlantedRow gives those edges, shifted by the full slant on the top row and by less on each row
 * down. HitTest answers for a button's area and can also count a linked rectangle or the linked
 * control's main area.
 */
#include "skin/skin_hit_test.h"

#include <gtest/gtest.h>

#include <climits>

namespace r36 {
namespace {

struct HitCase {
  const char* Label;
  SkinRect Rect;
  int LeftSlant;
  int RightSlant;
  int X;
  int Y;
  bool Hit;
};

class HitRectTest : public testing::TestWithParam<HitCase> {};

TEST_P(HitRectTest, FollowsTheEdgesOfTheRow) {
  const HitCase& c = GetParam();
  EXPECT_EQ(HitRect(c.Rect, c.LeftSlant, c.RightSlant, c.X, c.Y), c.Hit);
}

// The rectangle (20, 0, 100, 20) is 20 rows high: a slant of 10 shifts the top row by 10,
// the bottom row by 10 / 20 rounded, that is 1.
constexpr SkinRect R{20, 0, 100, 20};

// The existing numbers match a shift on row r of slant × (20 − r) / 20, rounded: 10 on row 0, 5 on
// row 10 and 1 on row 19. In the huge cases the edge sums pass the int range, yet the top-row left
// edge comes out as INT_MIN + INT_MAX = −1, so x 0 hits and x −1 misses.
INSTANTIATE_TEST_SUITE_P(
    Rects, HitRectTest,
    testing::Values(HitCase{"TopLeftCornerIsInside", R, 0, 0, 20, 0, true},
                    HitCase{"RightEdgeIsOutside", R, 0, 0, 100, 5, false},
                    HitCase{"BottomEdgeIsOutside", R, 0, 0, 50, 20, false},
                    HitCase{"EmptyRectNeverHits", SkinRect{20, 0, 20, 20}, 0, 0, 20, 5, false},
                    HitCase{"LeftSlantTopRowStartsTenIn", R, 10, 0, 30, 0, true},
                    HitCase{"LeftSlantTopRowMissesJustBefore", R, 10, 0, 29, 0, false},
                    HitCase{"LeftSlantBottomRowShiftsByOne", R, 10, 0, 21, 19, true},
                    HitCase{"LeftSlantBottomRowMissesTheCorner", R, 10, 0, 20, 19, false},
                    HitCase{"NegativeLeftSlantReachesOut", R, -10, 0, 10, 0, true},
                    HitCase{"NegativeLeftSlantStopsAtItsEdge", R, -10, 0, 9, 0, false},
                    HitCase{"RightSlantReachesOutAtTheTop", R, 0, 10, 109, 0, true},
                    HitCase{"RightSlantStopsAtItsEdge", R, 0, 10, 110, 0, false},
                    HitCase{"RightSlantBottomRowOneOut", R, 0, 10, 100, 19, true},
                    HitCase{"RightSlantBottomRowTwoOutMisses", R, 0, 10, 101, 19, false},
                    HitCase{"SlantedRowBelowMisses", R, 10, 10, 50, 20, false},
                    HitCase{"HugeSlantsDoNotOverflow", SkinRect{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, INT_MAX, 0, 0,
                            INT_MIN, true},
                    HitCase{"HugeSlantsKeepTheirEdge", SkinRect{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, INT_MAX, 0, -1,
                            INT_MIN, false},
                    HitCase{"HugeNegativeSlantRoundsTowardsZero", SkinRect{0, INT_MIN, 10, INT_MAX}, INT_MIN, INT_MAX,
                            INT_MIN + 1, INT_MIN, true}),
    [](const testing::TestParamInfo<HitCase>& item) { return std::string(item.param.Label); });

// A left slant of 10 and a right slant of −10 move both edges inward by 10 on row 0 (30 and 90)
// and by 5 on row 10 (25 and 95), halfway down the 20 rows.
TEST(SlantedRowTest, EdgesFallLinearlyTowardsTheBottom) {
  const RowSpan top = SlantedRow(R, 10, -10, 0);
  EXPECT_EQ(top.Left, 30);
  EXPECT_EQ(top.Right, 90);
  const RowSpan middle = SlantedRow(R, 10, -10, 10);
  EXPECT_EQ(middle.Left, 25);
  EXPECT_EQ(middle.Right, 95);
}

struct LinkedCase {
  const char* Label;
  bool LinkedHit;
  int LeftSlant;
  int X;
  bool Hit;
};

class LinkedHitTest : public testing::TestWithParam<LinkedCase> {};

// The control covers x 0..40; the linked rectangle x 50..90, of which the linked control's
// main area (shrunk to its caption) covers only x 60..80.
TEST_P(LinkedHitTest, CountsTheLinkedControlsArea) {
  const LinkedCase& c = GetParam();
  TSkinButton linked;
  linked.MainArea.SetRect({60, 0, 80, 20});
  TSkinButton button;
  button.MainArea.SetRect({0, 0, 40, 20});
  button.LinkedControl = &linked;
  button.LinkedRect = {50, 0, 90, 20};
  button.LinkedHit = c.LinkedHit;
  button.LeftSlant = c.LeftSlant;
  EXPECT_EQ(HitTest(button, SkinArea::MAIN, c.X, 5), c.Hit);
}

// x 55 lies in LinkedRect but outside the linked control's main area, so it misses. Any left slant
// on the button stops the linked area from counting at all.
INSTANTIATE_TEST_SUITE_P(Points, LinkedHitTest,
                         testing::Values(LinkedCase{"OwnArea", true, 0, 10, true},
                                         LinkedCase{"LinkedMainArea", true, 0, 70, true},
                                         LinkedCase{"LinkedRectOutsideItsMainArea", true, 0, 55, false},
                                         LinkedCase{"LinkedHitOff", false, 0, 70, false},
                                         LinkedCase{"SlantedControlsDoNotLink", true, 2, 70, false}),
                         [](const testing::TestParamInfo<LinkedCase>& item) { return std::string(item.param.Label); });

// With no linked control, the whole LinkedRect counts for the main area. The spin-up sub-area of
// this plain button is empty, so no point hits it.
TEST(LinkedHitTest, WithoutALinkedControlTheWholeRectangleCounts) {
  TSkinButton button;
  button.MainArea.SetRect({0, 0, 40, 20});
  button.LinkedRect = {50, 0, 90, 20};
  button.LinkedHit = true;
  EXPECT_TRUE(HitTest(button, SkinArea::MAIN, 55, 5));
  EXPECT_FALSE(HitTest(button, SkinArea::SPIN_UP, 55, 5)) << "sub-areas of other kinds are empty";
}

}  // namespace
}  // namespace r36

/*
 * Checks PlaceInArea case by case. A window of a given size goes to the area's top-left corner, or
 * to its centre, and is then pushed back inside the given screen. An area with no width or height
 * gives no position at all. Each PlacementCase row is one run of the parameterised test, named by
 * its Label.
 */
#include "skin/window_placement.h"

#include <gtest/gtest.h>

#include <optional>

namespace r36 {
namespace {

struct PlacementCase {
  const char* Label;
  SkinRect Area;
  bool Centre;
  int Width;
  int Height;
  SkinRect Screen;
  // std::nullopt where the area is empty or inverted and the window is to stay where it is.
  std::optional<SkinPoint> Expected;
};

class WindowPlacementTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(WindowPlacementTest, PlacesTheWindowOnTheScreen) {
  const PlacementCase& c = GetParam();
  EXPECT_EQ(PlaceInArea(c.Area, c.Centre, c.Width, c.Height, c.Screen), c.Expected);
}

constexpr SkinRect SCREEN{0, 0, 1024, 768};
// A second monitor to the right of the first.
constexpr SkinRect RIGHT_SCREEN{1024, 0, 2944, 1080};

// The cases fix the order of the clamps. A 1200x900 window centred on the 1024x768 screen gives
// -88; pushing its right edge back gives 1024 - 1200 = -176; the left edge then wins at 0. Past
// the edges, 900 + 200 > 1024 gives 1024 - 200 = 824.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowPlacementTest,
    testing::Values(
        PlacementCase{"AtTheAreasCorner", {100, 50, 700, 450}, false, 200, 100, SCREEN, SkinPoint{100, 50}},
        PlacementCase{"Centred", {100, 50, 700, 450}, true, 200, 100, SCREEN, SkinPoint{300, 200}},
        // (601 - 200) / 2 = 200 and (401 - 101) / 2 = 150: halves are cut, not rounded.
        PlacementCase{"CentredOddSizes", {100, 50, 701, 451}, true, 200, 101, SCREEN, SkinPoint{300, 200}},
        // A window larger than the area starts left of and above it.
        PlacementCase{"CentredLargerThanArea", {300, 300, 400, 400}, true, 300, 200, SCREEN, SkinPoint{200, 250}},
        PlacementCase{"PastTheRightAndBottomEdge", {900, 700, 1000, 760}, false, 200, 100, SCREEN, SkinPoint{824, 668}},
        PlacementCase{"NegativeBecomesZero", {-500, -300, -100, -100}, true, 200, 100, SCREEN, SkinPoint{0, 0}},
        PlacementCase{
            "LargerThanTheScreenStartsAtItsEdge", {0, 0, 1024, 768}, true, 1200, 900, SCREEN, SkinPoint{0, 0}},
        PlacementCase{"OnASecondScreen", {1100, 100, 1500, 400}, true, 200, 100, RIGHT_SCREEN, SkinPoint{1200, 200}},
        PlacementCase{
            "KeptOnTheSecondScreen", {2800, 1000, 2940, 1070}, false, 400, 200, RIGHT_SCREEN, SkinPoint{2544, 880}},
        PlacementCase{"EmptyAreaLeavesTheWindow", {100, 100, 100, 300}, true, 200, 100, SCREEN, std::nullopt},
        PlacementCase{"InvertedAreaLeavesTheWindow", {300, 300, 100, 100}, false, 200, 100, SCREEN, std::nullopt}),
    [](const testing::TestParamInfo<PlacementCase>& param) { return std::string(param.param.Label); });

}  // namespace
}  // namespace r36

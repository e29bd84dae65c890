// Value rules of sliders, spin boxes and progress bars, on single controls.

#include <gtest/gtest.h>

#include <climits>

#include "skin/skin_slider.h"
#include "skin/skin_value_controls.h"
#include "skin_screen_rig.h"

namespace r36 {
namespace {

// The drawn rectangle, the text rectangle and the hit area all equal the given rectangle.
TSkinButton Control(const SkinRect& rect) {
  TSkinButton button;
  button.BaseRect = rect;
  button.TextRect = rect;
  button.MainArea.SetRect(rect);
  return button;
}

// A thumb width of 0 passes an empty picture, which builds a slider with no thumb.
TSkinButton Slider(const SkinRect& track, SliderSetup setup, int thumbWidth, int thumbHeight) {
  TSkinButton button = Control(track);
  const Picture thumb = thumbWidth > 0 ? test::SolidPicture(thumbWidth, thumbHeight, 0) : Picture{};
  BuildSlider(button, setup, thumb);
  return button;
}

// Only Min, Max and Reversed are set; every other field keeps its SliderSetup default.
SliderSetup Range(int min, int max, bool reversed = false) {
  SliderSetup setup;
  setup.Min = min;
  setup.Max = max;
  setup.Reversed = reversed;
  return setup;
}

// Value is nullopt where no value can be taken from the point.
struct SliderPointCase {
  const char* Label;
  SkinRect Track;
  SliderSetup Setup;
  int ThumbWidth;
  int X;
  int Y;
  std::optional<int> Value;
};

class SliderValueTest : public testing::TestWithParam<SliderPointCase> {};

TEST_P(SliderValueTest, MapsThePointOntoTheRange) {
  const SliderPointCase& c = GetParam();
  // Thumb pictures are 8 high, which fits the 20-pixel track H.
  const TSkinButton button = Slider(c.Track, c.Setup, c.ThumbWidth, 8);
  EXPECT_EQ(SliderValueAt(button, c.X, c.Y), c.Value);
}

// A 100-pixel track with a 10-pixel thumb has a usable span of 90 pixels from x 15; the
// vertical track (10, 10)-(30, 110) has no thumb and grows upwards.
constexpr SkinRect H{10, 10, 110, 30};
// No thumb picture is used here, so the whole 100-pixel height is the span. y 60 is 50 pixels
// above the bottom at 110, giving 5 of 10.
constexpr SkinRect V{10, 10, 30, 110};

// The span runs 15..105 for 0..3, so x 60 is 1.5 and rounds up to 2, while x 59 gives 1.47 and
// drops to 1. Points outside the span clamp to the ends. Reversed gives 3 - 2 = 1. A vertical
// reversed point at y 100 is 90 pixels from the top, giving 9. An empty range gives no value, and
// the full int range still yields INT_MAX at the end.
INSTANTIATE_TEST_SUITE_P(
    Points, SliderValueTest,
    testing::Values(SliderPointCase{"HalfwayRoundsUp", H, Range(0, 3), 10, 15 + 45, 20, 2},
                    SliderPointCase{"JustBeforeHalfway", H, Range(0, 3), 10, 15 + 44, 20, 1},
                    SliderPointCase{"BeforeTheUsableStart", H, Range(0, 3), 10, 0, 20, 0},
                    SliderPointCase{"PastTheUsableEnd", H, Range(0, 3), 10, 300, 20, 3},
                    SliderPointCase{"Reversed", H, Range(0, 3, true), 10, 15 + 45, 20, 1},
                    SliderPointCase{"OffsetRange", H, Range(-5, 5), 10, 15 + 90, 20, 5},
                    SliderPointCase{"VerticalGrowsUpwards", V, Range(0, 10), 0, 20, 60, 5},
                    SliderPointCase{"VerticalTop", V, Range(0, 10), 0, 20, 0, 10},
                    SliderPointCase{"VerticalReversed", V, Range(0, 10, true), 0, 20, 100, 9},
                    SliderPointCase{"EmptyRange", H, Range(3, 3), 10, 50, 20, std::nullopt},
                    SliderPointCase{"HugeRange", H, Range(INT_MIN, INT_MAX), 10, 300, 20, INT_MAX}),
    [](const testing::TestParamInfo<SliderPointCase>& item) { return std::string(item.param.Label); });

// At position 3 the thumb sits at the right end, 100..110, and the fill stops at its centre 105.
// Position 1 centres it at 15 + 30 = 45, so it spans 40..50. 99 is clamped to Max.
TEST(SliderThumbTest, SitsAtThePositionAndTheFillEndsAtItsCentre) {
  SliderSetup setup = Range(0, 3);
  setup.Position = 3;
  TSkinButton button = Slider(H, setup, 10, 8);
  ASSERT_TRUE(button.Slider.HasThumb);
  EXPECT_EQ(button.Slider.Thumb.Rect(), (SkinRect{100, 10, 110, 18}));
  EXPECT_EQ(SliderFill(button), (SkinRect{10, 10, 105, 30}));
  StoreSliderPosition(button, 1);
  EXPECT_EQ(button.Slider.Thumb.Rect(), (SkinRect{40, 10, 50, 18}));
  StoreSliderPosition(button, 99);
  EXPECT_EQ(button.Slider.Position, 3) << "positions clamp into the range";
}

// Without a thumb the whole track is the draggable part. ThumbY is the value point 110 - 5 × 10 =
// 60, and the fill runs from the track top down to it.
TEST(SliderThumbTest, WithoutAThumbPictureTheFillEndsAtTheValuePoint) {
  SliderSetup setup = Range(0, 10);
  setup.Position = 5;
  const TSkinButton button = Slider(V, setup, 0, 0);
  EXPECT_FALSE(button.Slider.HasThumb);
  EXPECT_TRUE(button.Slider.Vertical);
  EXPECT_EQ(button.Slider.ArrowIndex, ARROW_LEFT);
  EXPECT_EQ(button.Slider.Thumb.Rect(), V) << "the whole track can be dragged";
  EXPECT_EQ(button.Slider.ThumbY, 60);
  EXPECT_EQ(SliderFill(button), (SkinRect{10, 10, 30, 60}));
}

// A 30-high picture does not fit the 20-high track, so it is dropped. UseThumbPicture false drops
// even a picture that fits.
TEST(SliderThumbTest, AThumbPictureThatDoesNotFitIsNotUsed) {
  const TSkinButton tooTall = Slider(H, Range(0, 3), 10, 30);
  EXPECT_FALSE(tooTall.Slider.HasThumb);
  EXPECT_EQ(tooTall.Slider.Thumb.Rect(), H);
  SliderSetup noPicture = Range(0, 3);
  noPicture.UseThumbPicture = false;
  EXPECT_FALSE(Slider(H, noPicture, 10, 8).Slider.HasThumb);
}

// The marker sits at offsets from the thumb's corner: 40 + 2, 10 + 3, 40 + 6, 10 + 7. ThumbSide
// keeps x at 42..46, moves y to 7..11 and switches the arrow index.
TEST(SliderThumbTest, AMarkerReplacesTheFillAndFlipsForTheOtherSide) {
  SliderSetup setup = Range(0, 3);
  setup.Position = 1;
  setup.MarkerOffsets = {2, 3, 6, 7};
  const TSkinButton above = Slider(H, setup, 10, 8);
  EXPECT_EQ(SliderFill(above), (SkinRect{42, 13, 46, 17}));
  setup.ThumbSide = true;
  const TSkinButton below = Slider(H, setup, 10, 8);
  EXPECT_EQ(below.Slider.ArrowIndex, ARROW_DOWN);
  EXPECT_EQ(SliderFill(below), (SkinRect{42, 7, 46, 11}));
}

// Dragging clamps the thumb to the track without changing Position. SetSliderFromPoint then
// commits 3 and returns true; repeating the same point returns false because nothing changed.
TEST(SliderThumbTest, DraggingMovesTheThumbInsideTheTrackButNotThePosition) {
  TSkinButton button = Slider(H, Range(0, 3), 10, 8);
  DragSliderThumb(button, 200, 15);
  EXPECT_EQ(button.Slider.Thumb.Rect(), (SkinRect{100, 10, 110, 18}));
  EXPECT_EQ(button.Slider.Position, 0);
  EXPECT_TRUE(button.Slider.ThumbMoved);
  EXPECT_TRUE(SetSliderFromPoint(button, 200, 15));
  EXPECT_EQ(button.Slider.Position, 3);
  EXPECT_FALSE(SetSliderFromPoint(button, 200, 15));
}

// The spin arrows take a 16-pixel column at the right edge, split into upper and lower halves.
// With an explicit text rectangle, the arrows start at its right edge 40. The 21-pixel height
// gives the up part 11 pixels, 60..71, and the text rectangle is kept as given.
TEST(SpinTest, TheArrowsTakeTheRightEdgeAndTheCaptionTheRest) {
  TSkinButton button = Control({10, 60, 70, 80});
  BuildSpinParts(button);
  EXPECT_EQ(button.Spin.TextPart.Rect(), (SkinRect{10, 60, 54, 80}));
  EXPECT_EQ(button.TextRect, (SkinRect{10, 60, 54, 80}));
  EXPECT_EQ(button.Spin.UpPart.Rect(), (SkinRect{54, 60, 70, 70}));
  EXPECT_EQ(button.Spin.DownPart.Rect(), (SkinRect{54, 70, 70, 80}));

  TSkinButton explicitText = Control({10, 60, 70, 81});
  explicitText.TextRect = {12, 62, 40, 78};
  BuildSpinParts(explicitText);
  EXPECT_EQ(explicitText.Spin.TextPart.Rect(), (SkinRect{10, 60, 40, 81}));
  EXPECT_EQ(explicitText.Spin.UpPart.Rect(), (SkinRect{40, 60, 70, 71}));
  EXPECT_EQ(explicitText.TextRect, (SkinRect{12, 62, 40, 78}));
}

// A step past Max leaves the value at 1 and returns false. A step at INT_MAX is refused the same
// way, without overflowing.
TEST(SpinTest, StepsStayInsideTheRange) {
  SpinFields spin;
  spin.Min = -1;
  spin.Max = 1;
  spin.Value = 0;
  EXPECT_TRUE(StepSpin(spin, 1));
  EXPECT_FALSE(StepSpin(spin, 1));
  EXPECT_EQ(spin.Value, 1);
  spin.Value = INT_MAX;
  spin.Max = INT_MAX;
  EXPECT_FALSE(StepSpin(spin, 1));
  // With Min 5 above Max 3, both values clamp to Min.
  EXPECT_EQ(ClampToRange(7, 5, 3), 5) << "an empty range clamps to Min";
  EXPECT_EQ(ClampToRange(-7, 5, 3), 5);
}

struct ProgressCase {
  const char* Label;
  int Min;
  int Max;
  int Value;
  bool ShowPercent;
  int FillPercent;
  std::u16string Caption;
};

class ProgressTest : public testing::TestWithParam<ProgressCase> {};

// A third gives 33.3 percent, filled as 34 and labelled "33%". Negative values show "?". Empty or
// inverted ranges give 0. The full int range still reaches 100. With ShowPercent off the caption
// is empty.
TEST_P(ProgressTest, FillsRoundedUpAndLabelsRoundedDown) {
  const ProgressCase& c = GetParam();
  ProgressFields progress;
  progress.Min = c.Min;
  progress.Max = c.Max;
  progress.Value = c.Value;
  progress.ShowPercent = c.ShowPercent;
  EXPECT_EQ(ProgressFillPercent(progress), c.FillPercent);
  EXPECT_EQ(ProgressCaption(progress), c.Caption);
}

INSTANTIATE_TEST_SUITE_P(Values, ProgressTest,
                         testing::Values(ProgressCase{"Half", 0, 100, 50, true, 50, u"50%"},
                                         ProgressCase{"Negative", 0, 100, -1, true, 0, u"?"},
                                         ProgressCase{"PastTheEnd", 0, 100, 150, true, 100, u"100%"},
                                         ProgressCase{"ThirdRoundsBothWays", 0, 3, 1, true, 34, u"33%"},
                                         ProgressCase{"EmptyRange", 5, 5, 5, true, 0, u"0%"},
                                         ProgressCase{"InvertedRange", 10, 0, 7, true, 0, u"0%"},
                                         ProgressCase{"HugeRange", INT_MIN, INT_MAX, INT_MAX, true, 100, u"100%"},
                                         ProgressCase{"NoPercent", 0, 100, 50, false, 50, u""}),
                         [](const testing::TestParamInfo<ProgressCase>& item) {
                           return std::string(item.param.Label);
                         });

// The 34 percent fill is 34 of 100 pixels. Going up a vertical bar it covers 76..110 from the
// bottom. Reversed, it runs from the right end or from the top instead.
TEST(ProgressTest, FillsFromTheStartOrTheEndInEitherDirection) {
  ProgressFields progress;
  progress.Max = 3;
  progress.Value = 1;  // 34 percent
  EXPECT_EQ(ProgressFill(progress, {10, 10, 110, 20}), (SkinRect{10, 10, 44, 20}));
  EXPECT_EQ(ProgressFill(progress, {10, 10, 20, 110}), (SkinRect{10, 76, 20, 110})) << "from the bottom";
  progress.Reversed = true;
  EXPECT_EQ(ProgressFill(progress, {10, 10, 110, 20}), (SkinRect{76, 10, 110, 20}));
  EXPECT_EQ(ProgressFill(progress, {10, 10, 20, 110}), (SkinRect{10, 10, 20, 44}));
}

}  // namespace
}  // namespace r36

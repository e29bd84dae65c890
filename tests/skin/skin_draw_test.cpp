// What controls draw into the work picture: which state picture lands in which rectangle,
// the kinds' own drawing, captions through the renderer, and presenting.

#include <gtest/gtest.h>

#include "skin_screen_rig.h"

namespace r36 {
namespace {

using test::DISABLE;
using test::DOWN;
using test::FakeTextRenderer;
using test::HIDE;
using test::NORMAL;
using test::OVER;
using test::ScreenRig;
using test::SolidPicture;

// Every single-line caption the renderer receives carries these four flags joined with one
// alignment flag, as the caption tests below expect.
constexpr unsigned SINGLE_LINE = TEXT_VCENTER | TEXT_SINGLE_LINE | TEXT_NO_PREFIX | TEXT_END_ELLIPSIS;

// The line "Ok,10,10,40,20" gives left, top, width and height, so the control covers x 10..49 and
// y 10..29. Hovering it copies the Over picture there, while the pixels just past the right,
// bottom and left edges keep the Normal picture.
TEST(FaceDrawTest, OnlyTheControlRectangleIsCopied) {
  ScreenRig rig("Ok,10,10,40,20");
  rig.Mouse(20, 20, false);
  EXPECT_EQ(rig.WorkAt(10, 10), OVER);
  EXPECT_EQ(rig.WorkAt(49, 29), OVER);
  EXPECT_EQ(rig.WorkAt(50, 29), NORMAL);
  EXPECT_EQ(rig.WorkAt(49, 30), NORMAL);
  EXPECT_EQ(rig.WorkAt(9, 10), NORMAL);
}

// Hovering A and then B leaves B in its Over look. The Normal seen after hiding B therefore comes
// from the fallback and not from pixels that were never redrawn; disabling A likewise shows
// Normal.
TEST(FaceDrawTest, MissingDisableAndHidePicturesFallBackToNormal) {
  SkinPictures pictures = test::StatePictures();
  pictures.Disable = {};
  pictures.Hide = {};
  ScreenRig rig("A,10,10,40,20\nB,60,10,40,20", std::move(pictures));
  rig.Mouse(20, 20, false);
  rig.Mouse(70, 20, false);
  rig.Skin->SetButtonEnabled("A", false);
  rig.Skin->SetButtonVisible("B", false);
  EXPECT_EQ(rig.WorkAt(20, 20), NORMAL);
  EXPECT_EQ(rig.WorkAt(70, 20), NORMAL);
}

// Pressing and releasing inside the control goes to Down and then back to hover. With no Over
// picture, each change to hover copies nothing, so first Normal and later Down stay on screen.
TEST(FaceDrawTest, AMissingOverPictureKeepsWhatIsShown) {
  SkinPictures pictures = test::StatePictures();
  pictures.Over = {};
  ScreenRig rig("Ok,10,10,40,20", std::move(pictures));
  rig.Mouse(20, 20, false);
  EXPECT_EQ(rig.WorkAt(20, 20), NORMAL);
  rig.Mouse(20, 20, true);
  EXPECT_EQ(rig.WorkAt(20, 20), DOWN);
  rig.Mouse(20, 20, false);
  EXPECT_EQ(rig.WorkAt(20, 20), DOWN);
}

// Hiding A paints Hide, and the hover then paints Over at (20, 20). A plain redraw of hidden A
// paints nothing and leaves Over, while after SetDrawWhenHidden the same redraw copies Hide again.
// The caption set on A never reaches the renderer during these redraws.
TEST(FaceDrawTest, HiddenControlsAreRepaintedOnlyWhenAsked) {
  // Cover lies over A and is drawn after it, so a repaint of A shows.
  ScreenRig rig("A,10,10,40,20\nCover,10,10,40,20");
  rig.Skin->SetButtonText("A", u"A");
  rig.Skin->SetButtonVisible("A", false);
  EXPECT_EQ(rig.WorkAt(20, 20), HIDE) << "hiding paints the Hide look once";
  rig.Mouse(20, 20, false);
  ASSERT_EQ(rig.WorkAt(20, 20), OVER);
  rig.Text.Calls.clear();
  rig.Skin->RedrawButtons("A", false);
  EXPECT_EQ(rig.WorkAt(20, 20), OVER);
  rig.Skin->SetDrawWhenHidden("A", true);
  rig.Skin->RedrawButtons("A", false);
  EXPECT_EQ(rig.WorkAt(20, 20), HIDE);
  EXPECT_TRUE(rig.Text.Calls.empty()) << "hidden controls draw no caption";
}

// The rectangle is x 20..99, y 40..59 with slants of 10 on both sides. On the top row both edges
// move 10 right, giving x 30..109. On the bottom row the shift is 10 / 20 rounded, which is 1,
// giving x 21..100, so Over is copied row by row between these edges.
TEST(FaceDrawTest, SlantedControlsCopyEachRowBetweenItsEdges) {
  ScreenRig rig("Tab,20,40,80,20,10,10,-1,-1");
  rig.Mouse(50, 50, false);
  EXPECT_EQ(rig.WorkAt(29, 40), NORMAL);
  EXPECT_EQ(rig.WorkAt(30, 40), OVER);
  EXPECT_EQ(rig.WorkAt(109, 40), OVER);
  EXPECT_EQ(rig.WorkAt(110, 40), NORMAL);
  EXPECT_EQ(rig.WorkAt(20, 59), NORMAL);
  EXPECT_EQ(rig.WorkAt(21, 59), OVER);
  EXPECT_EQ(rig.WorkAt(100, 59), OVER);
  EXPECT_EQ(rig.WorkAt(101, 59), NORMAL);
}

constexpr std::uint32_t THUMB = 0x00FF00;
constexpr std::uint32_t THUMB_DISABLED = 0xFF0000;
constexpr std::uint32_t KEY = 0xFF00FF;

// The thumb is 10 by 8 with its pixel (0, 4) in the key colour, so a test can see that keyed
// pixels are not copied and that what lies beneath shows through.
Picture Thumb(std::uint32_t color) {
  Picture thumb = SolidPicture(10, 8, color);
  PutColor(thumb, 0, 4, KEY);
  return thumb;
}

// Track (10, 10)-(110, 30); at position 1 of 0..3 the thumb covers x 40..50, y 10..18.
class SliderDrawTest : public testing::Test {
 protected:
  // MakeSlider runs only in Make, so each test chooses ThumbWhenDisabled before the slider exists.
  explicit SliderDrawTest(bool disabledArrow = false) : rig_("Slider,10,10,100,20", Pictures(disabledArrow)) {}

  static SkinPictures Pictures(bool disabledArrow) {
    SkinPictures pictures = test::StatePictures();
    // The thumb comes from the up-arrow slot. The disabled up-arrow slot stays empty unless asked
    // for, and the fallback test relies on that.
    pictures.Arrows[ArrowIndex(ARROW_UP, false)] = Thumb(THUMB);
    if (disabledArrow) pictures.Arrows[ArrowIndex(ARROW_UP, true)] = Thumb(THUMB_DISABLED);
    return pictures;
  }

  // A range of 0..3 at position 1 puts the thumb's left edge at x 40, which matches 10 + 1 × (100
  // − 10) / 3 for a 10-wide thumb in the 100-wide track.
  void Make(bool thumbWhenDisabled) {
    SliderSetup setup;
    setup.Max = 3;
    setup.Position = 1;
    setup.ThumbWhenDisabled = thumbWhenDisabled;
    rig_.Skin->MakeSlider("Slider", setup);
  }

  ScreenRig rig_;
};

// The thumb spans x 40..49, so its centre is 45 and the Down fill covers x 10..44. Pixel (40, 14)
// is the key pixel at thumb offset (0, 4) and shows the fill. Moving to position 3 redraws the
// track, so the old thumb pixel at (41, 14) is filled over.
TEST_F(SliderDrawTest, FillsFromDownUpToTheThumbCentreAndDrawsTheThumbKeyed) {
  Make(false);
  EXPECT_EQ(rig_.WorkAt(44, 25), DOWN);
  EXPECT_EQ(rig_.WorkAt(45, 25), NORMAL);
  EXPECT_EQ(rig_.WorkAt(41, 14), THUMB);
  EXPECT_EQ(rig_.WorkAt(40, 14), DOWN) << "the key colour shows what lies under the thumb";
  rig_.Skin->SetSliderPosition("Slider", 3);
  EXPECT_EQ(rig_.WorkAt(60, 25), DOWN);
  EXPECT_EQ(rig_.WorkAt(41, 14), DOWN) << "the old thumb is gone";
}

// Disabled without ThumbWhenDisabled, the track shows Normal with no fill and no thumb. After
// remaking with the flag set, enabling and then disabling again redraws the disabled look, now
// with the Down fill and the normal thumb, because no disabled arrow was given.
TEST_F(SliderDrawTest, ADisabledSliderShowsOnlyItsTrackUnlessAskedForTheThumb) {
  Make(false);
  rig_.Skin->SetButtonEnabled("Slider", false);
  EXPECT_EQ(rig_.WorkAt(20, 25), NORMAL);
  EXPECT_EQ(rig_.WorkAt(41, 14), NORMAL);
  Make(true);
  rig_.Skin->SetButtonEnabled("Slider", true);
  rig_.Skin->SetButtonEnabled("Slider", false);
  EXPECT_EQ(rig_.WorkAt(20, 25), DOWN);
  EXPECT_EQ(rig_.WorkAt(41, 14), THUMB) << "no disabled arrow: the normal one stands in";
}

class SliderWithDisabledArrowTest : public SliderDrawTest {
 protected:
  SliderWithDisabledArrowTest() : SliderDrawTest(true) {}
};

// With the disabled up-arrow slot filled, a disabled slider draws its thumb from that picture.
TEST_F(SliderWithDisabledArrowTest, ADisabledThumbUsesTheDisabledArrow) {
  Make(true);
  rig_.Skin->SetButtonEnabled("Slider", false);
  EXPECT_EQ(rig_.WorkAt(41, 14), THUMB_DISABLED);
}

// The bar is x 10..109 for values 0..100, so value 50 fills x 10..59 and value 70 fills x 10..79.
// Since 70 lies above the threshold 60, that fill is copied from Over instead of Down. Value 0
// fills nothing.
TEST(ProgressDrawTest, FillsFromDownOrAboveTheThresholdFromOver) {
  ScreenRig rig("Bar,10,40,100,10");
  rig.Skin->MakeProgress("Bar", 0, 100, 50, 60, false, false);
  EXPECT_EQ(rig.WorkAt(59, 45), DOWN);
  EXPECT_EQ(rig.WorkAt(60, 45), NORMAL);
  rig.Skin->SetProgressValue("Bar", 70);
  EXPECT_EQ(rig.WorkAt(79, 45), OVER);
  EXPECT_EQ(rig.WorkAt(80, 45), NORMAL);
  rig.Skin->SetProgressValue("Bar", 0);
  EXPECT_EQ(rig.WorkAt(10, 45), NORMAL);
}

TEST(ProgressDrawTest, ThePercentTextIsOutlinedInTheInverseColour) {
  ScreenRig rig("Bar,10,40,100,10");
  rig.Skin->SetTextColor("Bar", 0x123456, false);
  rig.Skin->MakeProgress("Bar", 0, 100, 50, 0, true, false);
  // The first four calls are outline copies, each shifted one pixel diagonally from the caption
  // and drawn in 0xFFFFFF − 0x123456 = 0xEDCBA9, clipped to the bar. The fifth call is the caption
  // itself.
  ASSERT_EQ(rig.Text.Calls.size(), 5u);
  const SkinRect main{10, 40, 110, 50};
  // "50%" is 18 x 10: centred at (51, 40).
  const std::array<SkinRect, 4> outline = {SkinRect{50, 39, 68, 49}, SkinRect{50, 41, 68, 51}, SkinRect{52, 41, 70, 51},
                                           SkinRect{52, 39, 70, 49}};
  for (int i = 0; i < 4; ++i) {
    const auto& call = rig.Text.Calls[static_cast<std::size_t>(i)];
    EXPECT_EQ(call.Rect, outline[static_cast<std::size_t>(i)]);
    EXPECT_EQ(call.Color, 0xEDCBA9u);
    EXPECT_EQ(call.Clip, main);
  }
  // The caption's left edge is 10 + (100 − 18) / 2 = 51, and a 10-high text in the 10-high bar
  // starts at the bar's top, 40.
  EXPECT_EQ(rig.Text.Calls[4].Rect, (SkinRect{51, 40, 69, 50}));
  EXPECT_EQ(rig.Text.Calls[4].Color, 0x123456u);
  EXPECT_EQ(rig.Text.Calls[4].Text, u"50%");
}

// The custom Normal picture puts a near-white pair at (70, 15) and (71, 15) inside Tint's
// rectangle, for the tint check below.
TEST(ColorDrawTest, SwatchHueBarAndTint) {
  Picture normal = SolidPicture(test::SCREEN_WIDTH, test::SCREEN_HEIGHT, NORMAL);
  PutColor(normal, 70, 15, 0xE6E6E6);
  PutColor(normal, 71, 15, 0xE5E6E6);
  SkinPictures pictures = test::StatePictures();
  pictures.Normal = normal;
  ScreenRig rig("Swatch,10,10,48,20\nTint,60,10,40,20", std::move(pictures));
  rig.Skin->MakeColorButton("Swatch", false);
  rig.Skin->SetSwatchColor("Swatch", 0x0000FF, true);
  EXPECT_EQ(rig.WorkAt(30, 20), 0x0000FFu);

  // 48 columns for 768 steps: 16 steps a column.
  rig.Skin->SetHueBar("Swatch", true);
  EXPECT_EQ(rig.WorkAt(10, 20), 0x0000FFu) << "red first";
  // x 30 is column 20, which is step 320. That is 64 into the second 256-step band, so one channel
  // is 255 − 64 = 191 (0xBF) and the other is 64 (0x40).
  EXPECT_EQ(rig.WorkAt(30, 29), 0xBF4000u) << "step 320: blue falls while green rises";
  // x 57 is column 47, which is step 752. That is 240 into the third band, giving 255 − 240 = 15
  // (0x0F) and 240 (0xF0).
  EXPECT_EQ(rig.WorkAt(57, 10), 0x000FF0u) << "step 752: green falls while red rises";

  // A tint button recolours only near-white pixels of the Normal picture. 0xE6E6E6 takes the
  // swatch colour, 0xE5E6E6 keeps its own because one channel is 229, and other pixels stay
  // Normal.
  rig.Skin->MakeColorButton("Tint", true);
  rig.Skin->SetSwatchColor("Tint", 0x00FF00, true);
  EXPECT_EQ(rig.WorkAt(70, 15), 0x00FF00u);
  EXPECT_EQ(rig.WorkAt(71, 15), 0xE5E6E6u) << "blue below 230 is not white enough";
  EXPECT_EQ(rig.WorkAt(72, 15), NORMAL);
}

// Label gets its own style before the link, and clearing the calls leaves only what the hover
// draws. Hovering Main repaints Label with Over and one caption in Label's Over font. Once Main is
// checked and the pointer leaves, Label shows Down.
TEST(LinkedDrawTest, TheLinkedPieceFollowsTheControlsLookAndCaptionState) {
  ScreenRig rig("Main,10,10,40,20\nLabel,60,10,60,20");
  rig.Skin->SetButtonStyle("Label", ButtonStyle{u"Lbl", ALIGN_CENTER, test::FakeFonts(), false, false, false, {}});
  rig.Skin->LinkButtons("Main", "Label", false, false, false);
  rig.Text.Calls.clear();
  rig.Mouse(20, 20, false);
  EXPECT_EQ(rig.WorkAt(70, 20), OVER);
  ASSERT_EQ(rig.Text.Calls.size(), 1u);
  EXPECT_EQ(rig.Text.Calls[0].Text, u"Lbl");
  EXPECT_EQ(rig.Text.Calls[0].Font.Size, test::FakeFonts()[STATE_OVER].Size) << "the label's own Over font";
  rig.Skin->SetButtonChecked("Main", true);
  rig.Mouse(100, 80, false);
  EXPECT_EQ(rig.WorkAt(70, 20), DOWN);
}

// With the last link flag set, checking Main gives Main the Down look, but Label, not hovered,
// stays Normal.
TEST(LinkedDrawTest, ALinkThatIgnoresCheckedFollowsTheHover) {
  ScreenRig rig("Main,10,10,40,20\nLabel,60,10,60,20");
  rig.Skin->LinkButtons("Main", "Label", false, false, true);
  rig.Skin->SetButtonChecked("Main", true);
  EXPECT_EQ(rig.WorkAt(20, 20), DOWN);
  EXPECT_EQ(rig.WorkAt(70, 20), NORMAL);
}

// By default the caption fills the control rectangle, centred, in the inverse of the face colour
// and the default font. Left alignment insets the text rectangle 4 on the left (x 14) and right
// alignment 4 on the right (x 46), while the clip stays the whole control. A style with its first
// flag set draws with the disabled font.
TEST(CaptionDrawTest, PlainCaptionsAreAlignedInTheTextRectangleWithTheStateFont) {
  ScreenRig rig("Ok,10,10,40,20");
  rig.Skin->SetButtonText("Ok", u"Hi");
  ASSERT_EQ(rig.Text.Calls.size(), 1u);
  const auto& normal = rig.Text.Calls[0];
  EXPECT_EQ(normal.Rect, (SkinRect{10, 10, 50, 30}));
  EXPECT_EQ(normal.Clip, (SkinRect{10, 10, 50, 30}));
  EXPECT_EQ(normal.Flags, TEXT_CENTER | SINGLE_LINE);
  EXPECT_EQ(normal.Color, 0xEFEFEFu) << "the inverse of the face";
  EXPECT_EQ(normal.Font, (TextFont{"", 1, SKIN_DEFAULT_FONT_SIZE, 0}));

  rig.Skin->SetButtonStyle("Ok", ButtonStyle{u"Hi", ALIGN_LEFT, test::FakeFonts(), false, false, false, {}});
  rig.Mouse(20, 20, false);
  const auto& over = rig.Text.Calls.back();
  EXPECT_EQ(over.Rect, (SkinRect{14, 10, 50, 30}));
  EXPECT_EQ(over.Clip, (SkinRect{10, 10, 50, 30}));
  EXPECT_EQ(over.Flags, TEXT_LEFT | SINGLE_LINE);
  EXPECT_EQ(over.Font.Size, test::FakeFonts()[STATE_OVER].Size);
  EXPECT_EQ(over.Color, test::FakeFonts()[STATE_OVER].Color);

  rig.Skin->SetButtonStyle("Ok", ButtonStyle{u"Hi", ALIGN_RIGHT, test::FakeFonts(), true, false, false, {}});
  EXPECT_EQ(rig.Text.Calls.back().Rect, (SkinRect{10, 10, 46, 30}));
  EXPECT_EQ(rig.Text.Calls.back().Flags, TEXT_RIGHT | SINGLE_LINE);
  EXPECT_EQ(rig.Text.Calls.back().Font.Size, test::FakeFonts()[STATE_DISABLED].Size);
}

// Two wrapped lines of 10 pixels are 20 high, and (40 − 20) / 2 = 10 moves the text top from 40 to
// 50. The clip stays the full control, and the flags switch from the single-line set to word
// breaking.
TEST(CaptionDrawTest, MultiLineCaptionsAreCentredByTheirWrappedHeight) {
  ScreenRig rig("Tall,10,40,40,40");
  rig.Skin->SetButtonStyle("Tall", ButtonStyle{u"aaaa bbbb", ALIGN_CENTER, test::FakeFonts(), false, true, false, {}});
  const auto& call = rig.Text.Calls.back();
  EXPECT_EQ(call.Rect, (SkinRect{10, 50, 50, 80})) << "two lines of 10 in 40: 10 down";
  EXPECT_EQ(call.Clip, (SkinRect{10, 40, 50, 80}));
  EXPECT_EQ(call.Flags, TEXT_CENTER | TEXT_WORD_BREAK | TEXT_EDIT_CONTROL | TEXT_NO_PREFIX);
}

// The spin caption is its value, 3, drawn in x 10..53 of the 60-wide control, so the 16 rightmost
// pixels are outside the text rectangle.
TEST(CaptionDrawTest, SpinCaptionsSitInTheTextPart) {
  ScreenRig rig("Spin,10,60,60,20");
  rig.Skin->MakeSpin("Spin", 0, 9, 3, true, u"");
  const auto& call = rig.Text.Calls.back();
  EXPECT_EQ(call.Text, u"3");
  EXPECT_EQ(call.Rect, (SkinRect{10, 60, 54, 80}));
  EXPECT_EQ(call.Flags, TEXT_CENTER | SINGLE_LINE);
}

// Setting the swatch with false only marks the work picture dirty. Present(false) copies it to the
// owner once and clears the flag; a second Present(false) on a clean picture does nothing, and
// Present(true) presents anyway. A pointer report over no control changes nothing and so presents
// nothing.
TEST(PresentTest, PresentsOnlyWhatChangedUnlessForced) {
  ScreenRig rig("Swatch,10,10,40,20");
  rig.Skin->MakeColorButton("Swatch", false);
  rig.Skin->SetSwatchColor("Swatch", 0x0000FF, false);
  EXPECT_TRUE(rig.Skin->Dirty());
  EXPECT_EQ(rig.Owner.Presents, 0);
  rig.Skin->Present(false);
  EXPECT_FALSE(rig.Skin->Dirty());
  EXPECT_EQ(rig.Owner.Shown.ColorAt(20, 20), 0x0000FFu);
  rig.Skin->Present(false);
  EXPECT_EQ(rig.Owner.Presents, 1);
  rig.Skin->Present(true);
  EXPECT_EQ(rig.Owner.Presents, 2);
  rig.Mouse(150, 80, false);
  EXPECT_EQ(rig.Owner.Presents, 2) << "a report that changes nothing presents nothing";
}

}  // namespace
}  // namespace r36

// Mouse sequences through TSkin::HandleMouse: the looks a control shows on the way and the
// events it gives, for each kind of control.

#include <gtest/gtest.h>

#include <array>

#include "skin/skin_event_depth.h"
#include "skin_screen_rig.h"

namespace r36 {
namespace {

using test::DISABLE;
using test::DOWN;
using test::HIDE;
using test::NORMAL;
using test::OVER;
using test::ScreenRig;

// One mouse report: the pointer in picture coordinates, whether the left button is down, and
// whether the owner window is in front.
struct Step {
  int X;
  int Y;
  bool Down;
  bool Foreground;
  std::uint32_t Look;  // the work picture inside the button afterwards
};

// Events is the number of control events expected after all the steps.
struct SequenceCase {
  const char* Label;
  std::vector<Step> Steps;
  int Events;
};

class ButtonSequenceTest : public testing::TestWithParam<SequenceCase> {};

// "Ok" covers (10, 10)-(50, 30); (20, 20) is inside, (100, 80) outside every control.
TEST_P(ButtonSequenceTest, ShowsTheLookOfEachStepAndClicksOnlyOnARelease) {
  // Each step goes through rig.Mouse, and the look is read from the work picture inside Ok, so a
  // NORMAL look means the control has dropped its hover or press.
  ScreenRig rig("Ok,10,10,40,20");
  const SequenceCase& c = GetParam();
  for (std::size_t i = 0; i < c.Steps.size(); ++i) {
    const Step& step = c.Steps[i];
    rig.Mouse(step.X, step.Y, step.Down, step.Foreground);
    EXPECT_EQ(rig.WorkAt(20, 20), step.Look) << "after step " << i;
  }
  EXPECT_EQ(static_cast<int>(rig.Events.size()), c.Events);
}

// A press that starts off the control never arms it. Leaving while held shows Normal, and coming
// back shows Down again. A release counts only inside the control and in the foreground, and
// losing the foreground while held drops the press without an event.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ButtonSequenceTest,
    testing::Values(
        SequenceCase{
            "ClickInside", {{20, 20, false, true, OVER}, {20, 20, true, true, DOWN}, {20, 20, false, true, OVER}}, 1},
        SequenceCase{"ReleaseOutside",
                     {{20, 20, true, true, DOWN}, {100, 80, true, true, NORMAL}, {100, 80, false, true, NORMAL}},
                     0},
        SequenceCase{"DragOffAndBack",
                     {{20, 20, true, true, DOWN},
                      {100, 80, true, true, NORMAL},
                      {20, 20, true, true, DOWN},
                      {20, 20, false, true, OVER}},
                     1},
        SequenceCase{"PressOutsideReleaseInside",
                     {{100, 80, true, true, NORMAL}, {20, 20, true, true, NORMAL}, {20, 20, false, true, OVER}},
                     0},
        SequenceCase{"InTheBackground", {{20, 20, true, false, NORMAL}, {20, 20, false, false, NORMAL}}, 0},
        SequenceCase{"ForegroundLostWhileHeld", {{20, 20, true, true, DOWN}, {20, 20, false, false, NORMAL}}, 0},
        // After an event a press counts only once the button has been seen up.
        SequenceCase{"TwoClicks",
                     {{20, 20, true, true, DOWN},
                      {20, 20, false, true, OVER},
                      {20, 20, false, true, OVER},
                      {20, 20, true, true, DOWN},
                      {20, 20, false, true, OVER}},
                     2}),
    [](const testing::TestParamInfo<SequenceCase>& item) { return std::string(item.param.Label); });

// A disabled control draws its DISABLE picture and a hidden one its HIDE picture, and clicks on
// either give nothing.
TEST(ButtonMouseTest, DisabledAndHiddenControlsGiveNoEvent) {
  ScreenRig rig("Off,10,10,40,20\nGone,60,10,40,20");
  rig.Skin->SetButtonEnabled("Off", false);
  rig.Skin->SetButtonVisible("Gone", false);
  rig.Click(20, 20);
  rig.Click(70, 20);
  EXPECT_TRUE(rig.Events.empty());
  EXPECT_EQ(rig.WorkAt(20, 20), DISABLE);
  EXPECT_EQ(rig.WorkAt(70, 20), HIDE);
}

// Pressing A captures the mouse: moving to B while held gives B no hover, and A stays Held.
// Releasing over B fires nothing and frees the capture, after which a move over B gives it the
// Over look.
TEST(ButtonMouseTest, AHeldControlKeepsTheMouseFromTheOthers) {
  ScreenRig rig("A,10,10,40,20\nB,60,10,40,20");
  rig.Mouse(20, 20, true);
  EXPECT_EQ(rig.Skin->CapturedButton(), &rig.Button("A"));
  rig.Mouse(70, 20, true);
  EXPECT_EQ(rig.WorkAt(70, 20), NORMAL) << "B takes no hover while A holds the mouse";
  EXPECT_TRUE(rig.Button("A").MainArea.Held);
  rig.Mouse(70, 20, false);
  EXPECT_TRUE(rig.Events.empty());
  EXPECT_EQ(rig.Skin->CapturedButton(), nullptr);
  rig.Mouse(71, 20, false);
  EXPECT_EQ(rig.WorkAt(70, 20), OVER);
}

TEST(ButtonMouseTest, APressIsIgnoredUntilTheButtonIsSeenUpAfterAnEvent) {
  ScreenRig rig("Ok,10,10,40,20");
  rig.Click(20, 20);
  ASSERT_EQ(rig.Events.size(), 1u);
  // The handler may have run a loop of its own while the button went down again.
  rig.Mouse(20, 20, true);
  EXPECT_FALSE(rig.Button("Ok").MainArea.Down);
  rig.Mouse(20, 20, false);
  // After an up report, a new press arms the control again.
  rig.Mouse(20, 20, true);
  EXPECT_TRUE(rig.Button("Ok").MainArea.Down);
}

TEST(ButtonMouseTest, SlantedEdgesDecideClicksAtTheBorder) {
  // Left and right slant 10 over (20, 40)-(100, 60).
  ScreenRig rig("Tab,20,40,80,20,10,10,-1,-1");
  // The left edge slants from x 20 at the bottom row to 30 at the top, so (29, 40) misses while
  // (30, 40) and (21, 59) hit. The right edge leans the same way and reaches 109 on the top row,
  // where 110 misses.
  rig.Click(29, 40);
  EXPECT_TRUE(rig.Events.empty()) << "the top row starts 10 pixels in";
  rig.Click(30, 40);
  rig.Click(21, 59);
  rig.Click(109, 40);
  EXPECT_EQ(rig.Events.size(), 3u);
  rig.Click(110, 40);
  EXPECT_EQ(rig.Events.size(), 3u);
}

// After LinkButtons, Label acts as a piece of Main: hovering it lights both, and a click on it
// gives an event named Main.
TEST(ButtonMouseTest, ALinkedControlsPieceClicksTheControlItBelongsTo) {
  ScreenRig rig("Main,10,10,40,20\nLabel,60,10,60,20");
  rig.Skin->LinkButtons("Main", "Label", false, true, false);
  rig.Mouse(70, 20, false);
  EXPECT_EQ(rig.WorkAt(20, 20), OVER);
  EXPECT_EQ(rig.WorkAt(70, 20), OVER) << "the linked piece shows the control's look";
  rig.Mouse(70, 20, true);
  rig.Mouse(70, 20, false);
  EXPECT_EQ(rig.Events, (std::vector<std::string>{"Main"}));
}

// With -1 the box stands alone: each click flips its state and gives an event, and after the
// pointer leaves, a checked box shows the Down picture.
TEST(CheckMouseTest, AnIndependentCheckBoxTogglesOnEveryClick) {
  ScreenRig rig("Box,10,10,40,20");
  rig.Skin->MakeCheckButton("Box", -1, false);
  rig.Click(20, 20);
  EXPECT_TRUE(rig.Skin->IsButtonChecked("Box"));
  rig.Mouse(100, 80, false);
  EXPECT_EQ(rig.WorkAt(20, 20), DOWN) << "checked shows the Down look";
  rig.Click(20, 20);
  EXPECT_FALSE(rig.Skin->IsButtonChecked("Box"));
  EXPECT_EQ(rig.Events.size(), 2u);
}

// Group 1 makes the three controls a radio set. Clicking R1, which is already checked, gives no
// event. Clicking R2 checks it, unchecks the others and fires once.
TEST(CheckMouseTest, ARadioGroupChecksOneAndClicksOnlyOnAChange) {
  ScreenRig rig("R1,10,40,20,20\nR2,40,40,20,20\nR3,70,40,20,20");
  constexpr std::array<std::string_view, 3> NAMES = {"R1", "R2", "R3"};
  rig.Skin->MakeCheckButton(NAMES, 1, false);
  rig.Skin->SetButtonChecked("R1", true);
  rig.Click(15, 45);
  EXPECT_TRUE(rig.Events.empty());
  EXPECT_TRUE(rig.Skin->IsButtonChecked("R1"));
  rig.Click(45, 45);
  EXPECT_EQ(rig.Events, (std::vector<std::string>{"R2"}));
  EXPECT_TRUE(rig.Skin->IsButtonChecked("R2"));
  EXPECT_FALSE(rig.Skin->IsButtonChecked("R1"));
  EXPECT_FALSE(rig.Skin->IsButtonChecked("R3"));
  EXPECT_EQ(rig.WorkAt(15, 45), NORMAL) << "the unchecked one is redrawn";
}

// With the last argument true, hovering keeps the Normal picture.
TEST(CheckMouseTest, NoOverLookShowsNormalOnHover) {
  ScreenRig rig("Box,10,10,40,20");
  rig.Skin->MakeCheckButton("Box", -1, true);
  rig.Mouse(20, 20, false);
  EXPECT_EQ(rig.WorkAt(20, 20), NORMAL);
}

TEST(ValueMouseTest, SpinPartsStepTheValueWithinItsRange) {
  // Text part (10, 60)-(54, 80); up arrow (54, 60)-(70, 70); down arrow (54, 70)-(70, 80).
  ScreenRig rig("Spin,10,60,60,20");
  // The up arrow takes the value to 3 and the caption to "3". A second up at the maximum changes
  // nothing and fires nothing. The down arrow goes back to 2, and a click on the text part only
  // sets TextPartClicked, which makes three events in all.
  rig.Skin->MakeSpin("Spin", 0, 3, 2, true, u"");
  rig.Click(60, 65);
  EXPECT_EQ(rig.Button("Spin").Spin.Value, 3);
  EXPECT_EQ(rig.Button("Spin").Caption, u"3");
  EXPECT_FALSE(rig.Skin->Dirty()) << "the new value is presented";
  rig.Click(60, 65);
  EXPECT_EQ(rig.Events.size(), 1u) << "no event at the maximum";
  rig.Click(60, 75);
  EXPECT_EQ(rig.Button("Spin").Spin.Value, 2);
  EXPECT_FALSE(rig.Button("Spin").Spin.TextPartClicked);
  rig.Click(20, 70);
  EXPECT_TRUE(rig.Button("Spin").Spin.TextPartClicked);
  EXPECT_EQ(rig.Events.size(), 3u);
}

// A 100-pixel track with a 10 x 8 thumb: the usable span is 90 pixels from x 15.
class SliderMouseTest : public testing::Test {
 protected:
  // Max 3 gives positions 0 to 3, spaced 30 pixels apart over the 90-pixel span.
  SliderMouseTest() : rig_("Slider,10,10,100,20", PicturesWithThumb()) {
    SliderSetup setup;
    setup.Max = 3;
    rig_.Skin->MakeSlider("Slider", setup);
  }

  // The thumb comes from the up-arrow slot, and its key colour pixel at (0, 4) is where
  // ArrowKeyColor reads an up arrow, (0, h / 2).
  static SkinPictures PicturesWithThumb() {
    SkinPictures pictures = test::StatePictures();
    Picture thumb = test::SolidPicture(10, 8, 0x00FF00);
    PutColor(thumb, 0, 4, 0xFF00FF);  // the key colour of an up arrow sits in its left column
    pictures.Arrows[ArrowIndex(ARROW_UP, false)] = thumb;
    return pictures;
  }

  const SliderFields& Slider() { return rig_.Button("Slider").Slider; }

  ScreenRig rig_;
};

// Positions round to the nearest step: x 60 is 45 pixels in, or 1.5 steps, which gives 2, while x
// 59 is about 1.47 steps, which gives 1.
TEST_F(SliderMouseTest, ATrackClickSetsThePositionUnderThePointer) {
  ASSERT_TRUE(Slider().HasThumb);
  rig_.Click(15 + 45, 20);
  EXPECT_EQ(Slider().Position, 2);
  rig_.Click(15 + 44, 20);
  EXPECT_EQ(Slider().Position, 1);
  EXPECT_EQ(rig_.Events.size(), 2u);
}

// Pressing at x 15 grabs position 0. At x 45 the thumb is 30 pixels in, position 1, and x 46 stays
// at 1 with no event. At x 90 it is 75 pixels in, 2.5 steps, position 3. While held, the thumb's
// left edge is the pointer minus half its width, 95 - 5 = 90. On release it snaps to 15 + 90 - 5 =
// 100 with no further event.
TEST_F(SliderMouseTest, DraggingGivesOneEventPerChangeAndSnapsOnRelease) {
  rig_.Mouse(15, 15, true);
  rig_.Mouse(45, 15, true);
  EXPECT_EQ(Slider().Position, 1);
  rig_.Mouse(46, 15, true);
  rig_.Mouse(90, 15, true);
  EXPECT_EQ(Slider().Position, 3);
  rig_.Mouse(95, 15, true);
  EXPECT_EQ(Slider().Thumb.Left, 90) << "the thumb follows the pointer while dragged";
  EXPECT_EQ(rig_.Events.size(), 2u);
  rig_.Mouse(95, 15, false);
  EXPECT_EQ(rig_.Events.size(), 2u);
  EXPECT_EQ(Slider().Thumb.Left, 100) << "released, the thumb sits at the position";
  EXPECT_EQ(rig_.WorkAt(104, 12), 0x00FF00u);
  EXPECT_EQ(rig_.Skin->CapturedButton(), nullptr);
}

// A progress bar ignores clicks. A picture control gives no event until it is enabled, so it
// starts out disabled.
TEST(OtherKindsMouseTest, ProgressBarsNeverClickAndPicturesOnlyWhenEnabled) {
  ScreenRig rig("Bar,10,10,100,10\nPic,10,40,40,40");
  rig.Skin->MakeProgress("Bar", 0, 100, 50, 0, false, false);
  rig.Skin->MakePicture("Pic", "");
  rig.Click(20, 15);
  rig.Click(20, 50);
  EXPECT_TRUE(rig.Events.empty());
  rig.Skin->SetButtonEnabled("Pic", true);
  rig.Click(20, 50);
  EXPECT_EQ(rig.Events, (std::vector<std::string>{"Pic"}));
}

// For a ONCE control, the click disables it and presents the disabled picture before the handler
// runs, so the press and release sent from inside the handler fire nothing. After the handler the
// control is enabled and drawn Normal again, and the next click fires.
TEST(EventTest, AOnceControlIsDisabledWhileItsHandlerRuns) {
  ScreenRig rig("Close,ONCE, 10,10,40,20");
  bool enabledInside = true;
  std::uint32_t lookInside = 0;
  std::uint32_t shownInside = 0;
  rig.OnEvent = [&](TSkin& skin, TSkinButton&) {
    enabledInside = skin.IsButtonEnabled("Close");
    lookInside = rig.WorkAt(20, 20);
    shownInside = rig.Owner.Shown.ColorAt(20, 20);
    // A modal loop inside the handler passes on a click: it must not fire again.
    skin.HandleMouse(20, 20, false, true);
    skin.HandleMouse(20, 20, true, true);
    skin.HandleMouse(20, 20, false, true);
  };
  rig.Click(20, 20);
  EXPECT_EQ(rig.Events.size(), 1u);
  EXPECT_FALSE(enabledInside);
  EXPECT_EQ(lookInside, DISABLE);
  EXPECT_EQ(shownInside, DISABLE) << "the disabled look is presented before the handler runs";
  EXPECT_TRUE(rig.Skin->IsButtonEnabled("Close"));
  EXPECT_EQ(rig.WorkAt(20, 20), NORMAL) << "armed again, and drawn so";
  rig.Click(20, 20);
  EXPECT_EQ(rig.Events.size(), 2u);
}

// Ok's handler fires Other from inside itself, so the depth reads 1 and then 2, and it is back to
// 0 once both have returned.
TEST(EventTest, HandlerCallsCountTheEventDepth) {
  ScreenRig rig("Ok,10,10,40,20\nOther,60,10,40,20");
  std::vector<int> depths;
  rig.OnEvent = [&](TSkin& skin, TSkinButton& button) {
    depths.push_back(SkinEventDepth());
    if (button.Name == "Ok") skin.FireButtonEvent("Other");
  };
  rig.Click(20, 20);
  EXPECT_EQ(depths, (std::vector<int>{1, 2}));
  EXPECT_EQ(rig.Events, (std::vector<std::string>{"Ok", "Other"}));
  EXPECT_EQ(SkinEventDepth(), 0);
}

// Changes made inside a handler hold afterwards: Other is shown disabled and then ignores a click.
TEST(EventTest, AHandlerMayChangeItsOwnControlAndOthers) {
  ScreenRig rig("Ok,10,10,40,20\nOther,60,10,40,20");
  rig.OnEvent = [](TSkin& skin, TSkinButton& button) {
    skin.SetButtonText(button.Name, u"Done");
    skin.SetButtonEnabled("Other", false);
  };
  rig.Click(20, 20);
  EXPECT_EQ(rig.Button("Ok").Caption, u"Done");
  EXPECT_EQ(rig.Owner.Shown.ColorAt(70, 20), DISABLE);
  rig.Click(70, 20);
  EXPECT_EQ(rig.Events.size(), 1u);
}

// Resetting rig.Skin destroys the TSkin during its own click. The click must return without using
// the destroyed screen, and the one event is still recorded.
TEST(EventTest, AHandlerMayDestroyTheScreen) {
  ScreenRig rig("Close,ONCE, 10,10,40,20\nOk,60,10,40,20");
  rig.OnEvent = [&rig](TSkin&, TSkinButton&) { rig.Skin.reset(); };
  rig.Click(20, 20);
  EXPECT_EQ(rig.Skin, nullptr);
  EXPECT_EQ(rig.Events.size(), 1u);
}

// Setting a caption too long for the control marks it Truncated. Hovering it shows the hand cursor
// and a balloon at the control's centre x and top y, 25 and 20 here. Moving to a control whose
// caption fits cancels the balloon, and leaving every control drops the hand cursor.
TEST(HoverTest, TheCursorAndTheBalloonFollowTheHoveredControl) {
  ScreenRig rig("Long,10,20,30,20\nPlain,60,20,30,20");
  rig.Skin->SetButtonText("Long", u"A long caption");
  ASSERT_TRUE(rig.Button("Long").Truncated);
  rig.Mouse(20, 30, false);
  EXPECT_TRUE(rig.Owner.HandCursor);
  ASSERT_TRUE(rig.Owner.Balloon.has_value());
  EXPECT_EQ(*rig.Owner.Balloon, (SkinBalloon{25, 20, false, u"A long caption"}));
  rig.Mouse(70, 30, false);
  EXPECT_FALSE(rig.Owner.Balloon.has_value()) << "leaving cancels the balloon";
  rig.Mouse(100, 90, false);
  EXPECT_FALSE(rig.Owner.HandCursor);

  // Near the top of the screen the balloon hangs below the control.
  rig.Owner.Window = {0, 0, 200, 100};
  // With the window at the top of the screen, the balloon point is the bottom edge instead, moved
  // by Origin: centre 25 + 5 = 30 and bottom 40 + 7 = 47.
  rig.Owner.Origin = {5, 7};
  rig.Mouse(20, 30, false);
  ASSERT_TRUE(rig.Owner.Balloon.has_value());
  EXPECT_EQ(*rig.Owner.Balloon, (SkinBalloon{30, 47, true, u"A long caption"}));
}

// A disabled control with a cut caption still shows the balloon, but it gets no hand cursor and no
// event.
TEST(HoverTest, ADisabledControlWithACutCaptionStillShowsItsBalloon) {
  ScreenRig rig("Long,10,20,30,20");
  rig.Skin->SetButtonText("Long", u"A long caption");
  rig.Skin->SetButtonEnabled("Long", false);
  rig.Mouse(20, 30, false);
  EXPECT_TRUE(rig.Owner.Balloon.has_value());
  EXPECT_FALSE(rig.Owner.HandCursor);
  rig.Click(20, 30);
  EXPECT_TRUE(rig.Events.empty());
}

// The hint replaces the caption in the balloon even though Ok's caption fits. For Empty the hint
// is empty, and the last argument true makes the balloon show the caption Go instead.
TEST(HoverTest, AHintTextShowsInsteadOfTheCaption) {
  ScreenRig rig("Ok,10,20,30,20\nEmpty,60,20,30,20");
  rig.Skin->SetButtonText("Ok", u"Ok");
  rig.Skin->SetButtonHint("Ok", u"Saves the profile", true, false);
  rig.Skin->SetButtonText("Empty", u"Go");
  rig.Skin->SetButtonHint("Empty", u"", true, true);
  rig.Mouse(20, 30, false);
  ASSERT_TRUE(rig.Owner.Balloon.has_value());
  EXPECT_EQ(rig.Owner.Balloon->Title, u"Saves the profile");
  rig.Mouse(70, 30, false);
  ASSERT_TRUE(rig.Owner.Balloon.has_value());
  EXPECT_EQ(rig.Owner.Balloon->Title, u"Go") << "an empty hint shows the caption when asked to";
}

}  // namespace
}  // namespace r36

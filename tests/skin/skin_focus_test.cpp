/*
 * Checks keyboard focus across placed screens. FocusOrder turns a list of PlacedScreen entries,
 * each a skin with an offset, into the ordered stops that Tab visits: reachable controls in
 * reading order, one per radio group, with an optional [FOCUSORDER] section leading. SkinFocus
 * keeps the current stop between calls and receives the same screens array on every HandleKey,
 * Current and HideMark call, so the key fixture builds that array once. The key tests check how
 * each control kind answers a key, the events reported through the rig, and the drawn focus mark.
 */
#include "skin/skin_focus.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "skin/skin_screen_rig.h"

namespace r36::test {
namespace {

// Reduces an order to its button names so a case can compare it with a plain list.
std::vector<std::string> Names(const std::vector<FocusStop>& order) {
  std::vector<std::string> names;
  for (const FocusStop& stop : order) names.push_back(stop.Button->Name);
  return names;
}

// Places the single skin at offset zero.
std::vector<std::string> OrderOf(TSkin& skin) {
  const PlacedScreen screens[] = {{&skin, {}}};
  return Names(FocusOrder(screens));
}

// One order case holds the control lines, the skin sections text, an optional step run after the
// rig is built, and the expected names; Title names the generated test.
struct OrderCase {
  const char* Title;
  const char* Lines;
  const char* Sections;
  std::function<void(TSkin&)> Setup;
  std::vector<std::string> Expected;
};

class FocusOrderTest : public testing::TestWithParam<OrderCase> {};

TEST_P(FocusOrderTest, VisitsThePlacesInOrder) {
  const OrderCase& c = GetParam();
  ScreenRig rig(c.Lines, StatePictures(), c.Sections);
  if (c.Setup) c.Setup(*rig.Skin);
  EXPECT_EQ(OrderOf(*rig.Skin), c.Expected);
}

// In Rows, A (top 10, bottom 30) opens the first row. C at 12 and B at 29 start above 30 and join
// it, sorted by left edge as A, B, C, while D at 40 opens the next row. In
// GivenBySkinThenReadingOrder, the listed C and A come first, the unknown name and the repeated C
// add nothing, and B and D follow in reading order.
INSTANTIATE_TEST_SUITE_P(
    Screens, FocusOrderTest,
    testing::Values(
        // A row is what starts above the bottom of its first control; each row from the left.
        OrderCase{
            "Rows", "C,100,12,20,20\nD,10,40,20,20\nA,10,10,20,20\nB,60,29,20,20", "", nullptr, {"A", "B", "C", "D"}},
        OrderCase{"Skipped",
                  "Off,10,10,20,20\nHidden,40,10,20,20\nLabel,70,10,20,20\nBar,100,10,20,20\nOk,130,10,20,20",
                  "",
                  [](TSkin& skin) {
                    // Each of these four is left out of the order: disabled, hidden, a label, and
                    // a control made into a progress bar.
                    skin.SetButtonEnabled("Off", false);
                    skin.SetButtonVisible("Hidden", false);
                    skin.FindButton("Label")->Label = true;
                    skin.MakeProgress("Bar", 0, 100, 50, 0, false, false);
                  },
                  {"Ok"}},
        // A field laid over a control takes its place although the control is disabled.
        OrderCase{"Hosted",
                  "Field,10,10,60,20\nOk,100,10,20,20",
                  "",
                  [](TSkin& skin) {
                    skin.SetButtonEnabled("Field", false);
                    skin.FindButton("Field")->Hosted = true;
                  },
                  {"Field", "Ok"}},
        OrderCase{"RadioGroupsByTheirChosenButton",
                  "R1,10,10,20,20\nR2,40,10,20,20\nS1,10,50,20,20\nS2,40,50,20,20",
                  "",
                  [](TSkin& skin) {
                    // Each group gives one stop, the button checked in it: R2 after
                    // SetButtonChecked in the first group, and S1 in the second.
                    const std::string_view first[] = {"R1", "R2"};
                    const std::string_view second[] = {"S1", "S2"};
                    skin.MakeCheckButton(first, 0, false);
                    skin.MakeCheckButton(second, 1, false);
                    skin.SetButtonChecked("R2", true);
                  },
                  {"R2", "S1"}},
        OrderCase{"GivenBySkinThenReadingOrder",
                  "A,10,10,20,20\nB,40,10,20,20\nC,70,10,20,20\nD,10,50,20,20",
                  "[FOCUSORDER]\n1=C\n2=Nothing\n3=A\n4=C\n",
                  nullptr,
                  {"C", "A", "B", "D"}}),
    [](const testing::TestParamInfo<OrderCase>& param) { return param.param.Title; });

// The page screen sits at (40, 20), so in window terms P1 begins at y 20 and P2 at y 40. Left, at
// y 30, shares a row with the page and comes first because it lies further left, and Below, at y
// 80, comes last.
TEST(FocusOrderScreensTest, AScreenOverTheWindowTakesItsPlaceInReadingOrder) {
  ScreenRig window("Tab,10,2,40,10\nLeft,2,30,20,20\nBelow,10,80,40,10");
  SkinPictures small;
  small.Normal = SolidPicture(60, 40, NORMAL);
  ScreenRig page("P1,0,0,20,20\nP2,0,20,20,20", std::move(small));
  const PlacedScreen screens[] = {{window.Skin.get(), {}}, {page.Skin.get(), {40, 20}}};
  EXPECT_EQ(Names(FocusOrder(screens)), (std::vector<std::string>{"Tab", "Left", "P1", "P2", "Below"}));
}

// A screen with one control of each kind a key changes, and the screen's focus.
class FocusKeysTest : public testing::Test {
 protected:
  // Reading order here is Go, Box, R1 (the checked button of its group), Spin, Slide, Cancel, and
  // the Tab counts in the tests below rely on it. Go's hover text colour, green, is the colour the
  // focus mark is drawn in.
  FocusKeysTest()
      : rig("Go,ONCE,2,2,30,16\nBox,40,2,30,16\nR1,80,2,20,16\nR2,110,2,20,16\nSpin,140,2,50,20\n"
            "Slide,2,40,100,10\nCancel,150,70,40,20") {
    rig.Skin->MakeCheckButton("Box", -1, false);
    const std::string_view group[] = {"R1", "R2"};
    rig.Skin->MakeCheckButton(group, 0, false);
    rig.Skin->SetButtonChecked("R1", true);
    rig.Skin->MakeSpin("Spin", 0, 40, 10, true, u"");
    SliderSetup slider;
    slider.Max = 100;
    slider.Position = 50;
    slider.UseThumbPicture = false;
    rig.Skin->MakeSlider("Slide", slider);
    rig.Skin->SetTextColor("Go", 0x00FF00, true);
  }

  // Every key goes through the one SkinFocus with the same screens, so the focus carries over from
  // key to key.
  bool Key(SkinKey key) { return focus.HandleKey(screens, key); }
  // Gives an empty name while nothing has the focus.
  std::string Focused() {
    const auto current = focus.Current(screens);
    return current ? current->Button->Name : "";
  }
  // Tabs at most ten times, more than the six stops, then fails if the focus never reached the
  // name.
  void TabTo(std::string_view name) {
    for (int i = 0; i < 10 && Focused() != name; ++i) Key(SkinKey::TAB);
    ASSERT_EQ(Focused(), name);
  }

  ScreenRig rig;
  // Declared after rig, so it is initialised from a skin that already exists.
  PlacedScreen screens[1] = {{rig.Skin.get(), {}}};
  SkinFocus focus;
};

// With no focus yet, Back Tab lands on the last stop, and Tab from there wraps to the first.
TEST_F(FocusKeysTest, TabAndBackTabWrapAround) {
  EXPECT_TRUE(Key(SkinKey::BACK_TAB));
  EXPECT_EQ(Focused(), "Cancel");
  EXPECT_TRUE(Key(SkinKey::TAB));
  EXPECT_EQ(Focused(), "Go");
  EXPECT_TRUE(Key(SkinKey::BACK_TAB));
  EXPECT_EQ(Focused(), "Cancel");
  EXPECT_TRUE(rig.Events.empty()) << "moving the focus clicks nothing";
}

// Activate on Go runs its event while Go is disabled, as a Once click does, and then enables it
// again. On Box it toggles the check with an event each time. On the already chosen R1 it gives
// nothing, which leaves three events.
TEST_F(FocusKeysTest, ActivateTakesTheClickPathOfEachKind) {
  bool onceDisabledMeanwhile = false;
  rig.OnEvent = [&](TSkin& skin, TSkinButton& button) {
    if (button.Name == "Go") onceDisabledMeanwhile = !skin.IsButtonEnabled("Go");
  };
  TabTo("Go");
  EXPECT_TRUE(Key(SkinKey::ACTIVATE));
  EXPECT_TRUE(onceDisabledMeanwhile) << "a Once button is disabled while its event runs, as after a click";
  EXPECT_TRUE(rig.Skin->IsButtonEnabled("Go"));
  TabTo("Box");
  Key(SkinKey::ACTIVATE);
  EXPECT_TRUE(rig.Skin->IsButtonChecked("Box"));
  Key(SkinKey::ACTIVATE);
  EXPECT_FALSE(rig.Skin->IsButtonChecked("Box"));
  TabTo("R1");
  Key(SkinKey::ACTIVATE);  // already chosen: no event, as a click on it gives none
  EXPECT_EQ(rig.Events, (std::vector<std::string>{"Go", "Box", "Box"}));
}

// The key checks Box. The press and release at (55, 10), inside Box at x 40..69, still count as a
// click, unchecking it with a second event.
TEST_F(FocusKeysTest, AClickRightAfterAKeyIsNotLost) {
  TabTo("Box");
  Key(SkinKey::ACTIVATE);
  rig.Mouse(55, 10, true);  // pressed where the pointer already was
  rig.Mouse(55, 10, false);
  EXPECT_EQ(rig.Events, (std::vector<std::string>{"Box", "Box"}));
  EXPECT_FALSE(rig.Skin->IsButtonChecked("Box"));
}

// Right moves from R1 to R2 and chooses it; Down wraps back to R1 and Up returns to R2, each
// choice with its own event.
TEST_F(FocusKeysTest, ArrowsChooseWithinTheRadioGroupAndWrap) {
  TabTo("R1");
  EXPECT_TRUE(Key(SkinKey::RIGHT));
  EXPECT_EQ(Focused(), "R2");
  EXPECT_TRUE(rig.Skin->IsButtonChecked("R2"));
  EXPECT_FALSE(rig.Skin->IsButtonChecked("R1"));
  EXPECT_TRUE(Key(SkinKey::DOWN));
  EXPECT_EQ(Focused(), "R1");
  EXPECT_TRUE(Key(SkinKey::UP));
  EXPECT_EQ(Focused(), "R2");
  EXPECT_EQ(rig.Events, (std::vector<std::string>{"R2", "R1", "R2"}));
}

// One step case holds the control to tab to, the keys sent, its value afterwards and the number of
// events.
struct StepCase {
  const char* Control;
  std::vector<SkinKey> Keys;
  int Expected;
  int Events;
};

class FocusStepTest : public FocusKeysTest, public testing::WithParamInterface<StepCase> {};

// A spin keeps its value in Spin; any other kind is read through Slider.Position.
int ValueOf(const TSkinButton& button) { return button.Kind == skSpin ? button.Spin.Value : button.Slider.Position; }

TEST_P(FocusStepTest, ArrowsStepAndPagesJumpInsideTheRange) {
  const StepCase& c = GetParam();
  TabTo(c.Control);
  for (const SkinKey key : c.Keys) Key(key);
  EXPECT_EQ(ValueOf(rig.Button(c.Control)), c.Expected);
  EXPECT_EQ(static_cast<int>(rig.Events.size()), c.Events) << "one event per change, none at the ends";
}

// Spin starts at 10 in 0..40. Up, Right, Down give 11, 12, 11; pages of 4 give 14, then 18; three
// Page Downs give 6, 2 and 0, and Down at 0 changes nothing. Slide starts at 50 in 0..100 with
// pages of 10, so six Page Ups reach 100 after five, and the sixth gives no event.
INSTANTIATE_TEST_SUITE_P(
    Values, FocusStepTest,
    testing::Values(StepCase{"Spin", {SkinKey::UP, SkinKey::RIGHT, SkinKey::DOWN}, 11, 3},
                    // A page is a tenth of the range: 4 of 0..40.
                    StepCase{"Spin", {SkinKey::PAGE_UP, SkinKey::PAGE_UP}, 18, 2},
                    StepCase{"Spin", {SkinKey::PAGE_DOWN, SkinKey::PAGE_DOWN, SkinKey::PAGE_DOWN, SkinKey::DOWN}, 0, 3},
                    StepCase{"Slide", {SkinKey::LEFT, SkinKey::LEFT}, 48, 2},
                    StepCase{"Slide", {SkinKey::PAGE_UP}, 60, 1},
                    StepCase{"Slide",
                             {SkinKey::PAGE_UP, SkinKey::PAGE_UP, SkinKey::PAGE_UP, SkinKey::PAGE_UP, SkinKey::PAGE_UP,
                              SkinKey::PAGE_UP},
                             100,
                             5}));

// The event already sees the stepped position 51, and afterwards the thumb lies further right than
// before.
TEST_F(FocusKeysTest, ASliderStepMovesItsThumbAndTheOwnerSeesTheNewPosition) {
  int seen = -1;
  rig.OnEvent = [&seen](TSkin&, TSkinButton& button) { seen = button.Slider.Position; };
  TabTo("Slide");
  const int thumbBefore = rig.Button("Slide").Slider.ThumbX;
  Key(SkinKey::RIGHT);
  EXPECT_EQ(seen, 51);
  EXPECT_GT(rig.Button("Slide").Slider.ThumbX, thumbBefore);
}

// Escape clicks Cancel even though nothing has the focus. With Cancel disabled it returns false,
// leaving the key to the caller.
TEST_F(FocusKeysTest, EscapeClicksCancelWhereverTheFocusIs) {
  EXPECT_TRUE(Key(SkinKey::ESCAPE));
  EXPECT_EQ(rig.Events, (std::vector<std::string>{"Cancel"}));
  rig.Skin->SetButtonEnabled("Cancel", false);
  EXPECT_FALSE(Key(SkinKey::ESCAPE)) << "without a Cancel the window decides";
}

// After HideMark, Activate returns false and leaves Box unchecked. Tab then moves on from Box to
// R1 instead of restarting.
TEST_F(FocusKeysTest, AfterTheMouseTookOverOnlyTabBringsTheKeysBack) {
  TabTo("Box");
  focus.HideMark(screens);
  EXPECT_FALSE(Key(SkinKey::ACTIVATE));
  EXPECT_FALSE(rig.Skin->IsButtonChecked("Box"));
  Key(SkinKey::TAB);
  EXPECT_EQ(Focused(), "R1") << "Tab goes on from where the focus was";
}

// The mark is a frame on the edge of Go's main area in green, presented to the owner with the work
// picture. HideMark restores the picture exactly, even after the mark has moved through Tab and
// Back Tab.
TEST_F(FocusKeysTest, TheMarkIsAFrameInTheHoverTextColourAndLeavesNoTrace) {
  const Picture before = rig.Skin->WorkPicture();
  TabTo("Go");
  const TSkinButton& go = rig.Button("Go");
  EXPECT_EQ(rig.WorkAt(go.MainArea.Left, go.MainArea.Top), 0x00FF00u);
  EXPECT_EQ(rig.WorkAt(go.MainArea.Right - 1, go.MainArea.Bottom - 1), 0x00FF00u);
  EXPECT_EQ(rig.Owner.Shown.Bgr, rig.Skin->WorkPicture().Bgr) << "the mark is presented";
  focus.HideMark(screens);
  EXPECT_EQ(rig.Skin->WorkPicture().Bgr, before.Bgr);
  Key(SkinKey::TAB);
  Key(SkinKey::BACK_TAB);
  Key(SkinKey::TAB);
  focus.HideMark(screens);
  EXPECT_EQ(rig.Skin->WorkPicture().Bgr, before.Bgr) << "a mark that moved on is gone where it was";
}

// Once Box is hidden it is no stop: Activate returns false, and Tab, finding the focus outside the
// order, starts again at Go. A screen with a null skin yields no current stop.
TEST_F(FocusKeysTest, AControlThatWentAwayIsNoPlace) {
  TabTo("Box");
  rig.Skin->SetButtonVisible("Box", false);
  EXPECT_FALSE(Key(SkinKey::ACTIVATE)) << "hidden: no click";
  Key(SkinKey::TAB);
  EXPECT_EQ(Focused(), "Go") << "a focus outside the order starts it again";
  const PlacedScreen none[] = {{nullptr, {}}};
  EXPECT_FALSE(focus.Current(none).has_value());
}

}  // namespace
}  // namespace r36::test

// The owner's operations on controls: captions and their layout, styles, hints, states,
// pictures copied into controls, links, and unknown names.

#include <gtest/gtest.h>

#include "bmp_test_file.h"
#include "skin_screen_rig.h"
#include "support/temp_folder.h"

namespace r36 {
namespace {

using test::DOWN;
using test::NORMAL;
using test::OVER;
using test::ScreenRig;

// The first call changes the caption, so it returns true and makes one DrawText call. Repeating
// the same text returns false, adds no DrawText call and presents nothing. An unknown name also
// returns false.
TEST(CaptionTest, SetButtonTextRedrawsOnlyAChange) {
  ScreenRig rig("Ok,10,10,40,20");
  EXPECT_TRUE(rig.Skin->SetButtonText("Ok", u"Hi"));
  // The count is taken after the first change, so only the repeated call is measured.
  const int presents = rig.Owner.Presents;
  EXPECT_FALSE(rig.Skin->SetButtonText("Ok", u"Hi"));
  EXPECT_EQ(rig.Text.Calls.size(), 1u);
  EXPECT_EQ(rig.Owner.Presents, presents);
  EXPECT_FALSE(rig.Skin->SetButtonText("Nope", u"Hi"));
}

// Line is the BUTTONPOS value the rig writes for the control. Area is the clickable MainArea
// expected once AutoSize is on. Label is only the generated test name.
struct AutoSizeCase {
  const char* Label;
  const char* Line;
  int Alignment;
  std::u16string Caption;
  SkinRect Area;
};

class AutoSizeTest : public testing::TestWithParam<AutoSizeCase> {};

// The control (10, 10)-(110, 30) with the text rectangle (30, 10)-(90, 30); "Hi" measures
// 12 x 10.
TEST_P(AutoSizeTest, TheClickableAreaFollowsTheCaption) {
  // The text rectangle is 60 x 20, so "Hi" (2 x 6 wide, 10 high) centres at (54, 15)-(66, 25).
  // Left alignment stretches from the control's left edge 10 to 16 pixels past the text
  // rectangle's left edge 30, giving 46. Right alignment mirrors that to 74..110.
  const AutoSizeCase& c = GetParam();
  ScreenRig rig(c.Line);
  ButtonStyle style;
  style.Caption = c.Caption;
  style.Alignment = c.Alignment;
  style.AutoSize = true;
  rig.Skin->SetButtonStyle("Auto", style);
  EXPECT_EQ(rig.Button("Auto").MainArea.Rect(), c.Area);
  // Only the hit area follows the caption; the rectangle copied from the state pictures keeps the
  // control's full size.
  EXPECT_EQ(rig.Button("Auto").BaseRect, (SkinRect{10, 10, 110, 30})) << "the drawn part stays";
}

// The last four numbers place a 60 x 20 text rectangle at (30, 10), inside the 100 x 20 control at
// (10, 10).
constexpr const char* WITH_TEXT = "Auto,10,10,100,20,30,10,60,20";
// There is no text rectangle here, so the text rectangle is the control itself.
constexpr const char* PLAIN = "Auto,10,10,100,20";

// In CutToTheControl, 30 characters measure 180 pixels, so the area is clipped to the control's
// 10..110. With an empty caption, left and right alignment keep the full-height strip between the
// control edge and the text rectangle. Centred alignment, or no separate text rectangle, leaves an
// empty area.
INSTANTIATE_TEST_SUITE_P(
    Layouts, AutoSizeTest,
    testing::Values(AutoSizeCase{"Centre", WITH_TEXT, ALIGN_CENTER, u"Hi", {54, 15, 66, 25}},
                    AutoSizeCase{"LeftReachesTheLeftEdge", WITH_TEXT, ALIGN_LEFT, u"Hi", {10, 15, 46, 25}},
                    AutoSizeCase{"RightReachesTheRightEdge", WITH_TEXT, ALIGN_RIGHT, u"Hi", {74, 15, 110, 25}},
                    AutoSizeCase{"CutToTheControl", WITH_TEXT, ALIGN_LEFT, std::u16string(30, u'x'), {10, 15, 110, 25}},
                    AutoSizeCase{"EmptyCentredHasNoArea", WITH_TEXT, ALIGN_CENTER, u"", {}},
                    AutoSizeCase{"EmptyLeftKeepsTheStripBeforeTheText", WITH_TEXT, ALIGN_LEFT, u"", {10, 10, 30, 30}},
                    AutoSizeCase{"EmptyRightKeepsTheStripAfterTheText", WITH_TEXT, ALIGN_RIGHT, u"", {90, 10, 110, 30}},
                    AutoSizeCase{"EmptyWithoutTextRectangle", PLAIN, ALIGN_LEFT, u"", {}}),
    [](const testing::TestParamInfo<AutoSizeCase>& item) { return std::string(item.param.Label); });

// With no caption and no text rectangle, the auto-sized area is empty. A full click at (50, 20),
// well inside the drawn control, therefore reaches no handler.
TEST(CaptionTest, AnAutoSizedControlWithoutCaptionCannotBeClicked) {
  ScreenRig rig("Auto,10,10,100,20");
  ButtonStyle style;
  style.AutoSize = true;
  rig.Skin->SetButtonStyle("Auto", style);
  // Click hovers, presses and releases at one point; any event would show up as a name in Events.
  rig.Click(50, 20);
  EXPECT_TRUE(rig.Events.empty());
}

// Truncated is the flag SetButtonStyle is expected to leave on the control after measuring the
// caption against its text rectangle.
struct TruncationCase {
  const char* Label;
  int Alignment;
  bool MultiLine;
  std::u16string Caption;
  bool Truncated;
};

class TruncationTest : public testing::TestWithParam<TruncationCase> {};

// The text rectangle is 40 x 20: six characters of 6 pixels fit one line, two lines fit.
TEST_P(TruncationTest, TellsWhetherTheCaptionFits) {
  // With no text rectangle given, the text rectangle is the whole control, (10, 10)-(50, 30). Six
  // 6-pixel glyphs take 36 of its 40 pixels; seven take 42.
  const TruncationCase& c = GetParam();
  ScreenRig rig("Ok,10,10,40,20");
  ButtonStyle style;
  style.Caption = c.Caption;
  style.Alignment = c.Alignment;
  style.MultiLine = c.MultiLine;
  rig.Skin->SetButtonStyle("Ok", style);
  EXPECT_EQ(rig.Button("Ok").Truncated, c.Truncated);
}

// In multi-line mode the fake wraps at blanks with 40 / 6 = 6 characters per line. "aaaa bbbb"
// becomes two 10-pixel lines, which fill the 20-pixel height exactly. Adding " cccc" makes a third
// line, 30 pixels high, so it is truncated.
INSTANTIATE_TEST_SUITE_P(Captions, TruncationTest,
                         testing::Values(TruncationCase{"Fits", ALIGN_CENTER, false, u"123456", false},
                                         TruncationCase{"OneTooMany", ALIGN_CENTER, false, u"1234567", true},
                                         TruncationCase{"LeftInsetStillFits", ALIGN_LEFT, false, u"123456", false},
                                         TruncationCase{"RightInsetOneTooMany", ALIGN_RIGHT, false, u"1234567", true},
                                         TruncationCase{"TwoLinesFit", ALIGN_CENTER, true, u"aaaa bbbb", false},
                                         TruncationCase{"ThreeLinesDoNot", ALIGN_CENTER, true, u"aaaa bbbb cccc", true},
                                         TruncationCase{"Empty", ALIGN_CENTER, false, u"", false}),
                         [](const testing::TestParamInfo<TruncationCase>& item) {
                           return std::string(item.param.Label);
                         });

// The three colours apply to Normal, Over and Down; size and style reach every state.
TEST(StyleTest, TakesWhatIsGivenAndKeepsColoursThatAreNot) {
  ScreenRig rig("Ok,10,10,40,20");
  ButtonStyle style;
  style.Caption = u"Go";
  // SKIN_NO_COLOR in the Over slot leaves that state's previous colour in place.
  style.Fonts = FontsInThreeColors(11, FONT_STYLE_BOLD, 0x0000AA, SKIN_NO_COLOR, 0x0000CC);
  style.Disabled = true;
  style.TextRect = {12, 12, 48, 28};
  rig.Skin->SetButtonStyle("Ok", style);
  const TSkinButton& ok = rig.Button("Ok");
  EXPECT_EQ(ok.Fonts[STATE_NORMAL].Color, 0x0000AAu);
  EXPECT_EQ(ok.Fonts[STATE_OVER].Color, 0xEFEFEFu) << "no colour keeps the old one";
  EXPECT_EQ(ok.Fonts[STATE_DOWN].Color, 0x0000CCu);
  // The Disabled state gets Normal's colour, not a colour of its own.
  EXPECT_EQ(ok.Fonts[STATE_DISABLED].Color, 0x0000AAu) << "Disabled looks like Normal";
  EXPECT_EQ(ok.Fonts[STATE_OVER].Size, 11);
  EXPECT_EQ(ok.Fonts[STATE_OVER].Style, FONT_STYLE_BOLD);
  EXPECT_FALSE(ok.Enabled);
  EXPECT_EQ(ok.TextRect, (SkinRect{12, 12, 48, 28}));

  // A zero-width rectangle is ignored. Clearing Disabled on its own is enough to redraw the
  // control with the Normal picture instead of Disable.
  style.TextRect = {20, 20, 20, 30};
  style.Disabled = false;
  rig.Skin->SetButtonStyle("Ok", style);
  EXPECT_EQ(rig.Button("Ok").TextRect, (SkinRect{12, 12, 48, 28})) << "an empty rectangle is ignored";
  EXPECT_EQ(rig.WorkAt(30, 20), NORMAL) << "enabling alone redraws";
}

// R1 and R2 share group 0, and Free uses -1. Checking through the span checks R1 and then R2, and
// checking R2 clears R1. The checked control is drawn from the Down picture, the unchecked one
// from Normal.
TEST(StateTest, CheckedEnabledAndActiveStates) {
  ScreenRig rig("R1,10,10,20,20\nR2,40,10,20,20\nFree,70,10,20,20");
  constexpr std::array<std::string_view, 2> GROUP = {"R1", "R2"};
  rig.Skin->MakeCheckButton(GROUP, 0, false);
  rig.Skin->MakeCheckButton("Free", -1, false);
  rig.Skin->SetButtonChecked("Free", true);
  rig.Skin->SetButtonChecked(GROUP, true);
  EXPECT_FALSE(rig.Skin->IsButtonChecked("R1")) << "checking R2 unchecked R1";
  EXPECT_TRUE(rig.Skin->IsButtonChecked("R2"));
  EXPECT_TRUE(rig.Skin->IsButtonChecked("Free")) << "another group is left alone";
  EXPECT_EQ(rig.WorkAt(15, 15), NORMAL);
  EXPECT_EQ(rig.WorkAt(45, 15), DOWN);

  EXPECT_FALSE(rig.Skin->IsAnyButtonActive());
  // Hovering with the button up makes R1 active; hiding it clears that again.
  rig.Mouse(15, 15, false);
  EXPECT_TRUE(rig.Skin->IsButtonActive("R1"));
  EXPECT_TRUE(rig.Skin->IsAnyButtonActive());
  rig.Skin->SetButtonVisible("R1", false);
  EXPECT_FALSE(rig.Skin->IsButtonActive("R1"));
  // The span overload of SetButtonEnabled applies to every named control. Queries on an unknown
  // name all report false.
  rig.Skin->SetButtonEnabled(GROUP, false);
  EXPECT_FALSE(rig.Skin->IsButtonEnabled("R2"));
  EXPECT_FALSE(rig.Skin->IsButtonEnabled("Nope"));
  EXPECT_FALSE(rig.Skin->IsButtonChecked("Nope"));
  EXPECT_FALSE(rig.Skin->IsButtonActive("Nope"));
}

// An empty text with the caption flag set marks the hint as the caption. A non-empty text is
// stored and clears HintIsCaption.
TEST(StateTest, HintAndTextColour) {
  ScreenRig rig("Ok,10,10,40,20");
  rig.Skin->SetButtonHint("Ok", u"", true, true);
  EXPECT_TRUE(rig.Button("Ok").HintEnabled);
  EXPECT_TRUE(rig.Button("Ok").HintIsCaption);
  rig.Skin->SetButtonHint("Ok", u"Help", false, true);
  EXPECT_EQ(rig.Button("Ok").HintText, u"Help");
  EXPECT_FALSE(rig.Button("Ok").HintIsCaption) << "a hint text is shown as it stands";
  // SetTextColor overwrites the colour of every state font and also records it as TextColor.
  rig.Skin->SetTextColor("Ok", 0x00AA00, true);
  for (const StateFont& font : rig.Button("Ok").Fonts) EXPECT_EQ(font.Color, 0x00AA00u);
  EXPECT_EQ(rig.Button("Ok").TextColor, 0x00AA00u);
}

// A start value of 12 is clamped to the maximum 9, and -4 is clamped to the minimum 0. The caption
// given with each call replaces the old one.
TEST(ValueOperationTest, SpinAndProgressCaptions) {
  ScreenRig rig("Spin,10,10,60,20\nBar,10,40,100,10");
  rig.Skin->MakeSpin("Spin", 0, 9, 12, false, u"Level");
  EXPECT_EQ(rig.Button("Spin").Spin.Value, 9);
  EXPECT_EQ(rig.Button("Spin").Caption, u"Level");
  rig.Skin->SetSpinValue("Spin", -4, u"Low");
  EXPECT_EQ(rig.Button("Spin").Spin.Value, 0);
  EXPECT_EQ(rig.Button("Spin").Caption, u"Low");

  // A negative value shows "?" as its caption. 150 out of 0..100 is capped at "100%". Widening the
  // range to 0..300 with 150 gives "50%".
  rig.Skin->MakeProgress("Bar", 0, 100, -1, 0, true, false);
  EXPECT_EQ(rig.Button("Bar").Caption, u"?");
  rig.Skin->SetProgressValue("Bar", 150);
  EXPECT_EQ(rig.Button("Bar").Caption, u"100%");
  rig.Skin->SetProgressRange("Bar", 0, 300, 150);
  EXPECT_EQ(rig.Button("Bar").Caption, u"50%");
}

// Pictures whose pixel at (x, y) has red x and green y.
Picture Gradient(int width, int height) {
  // The low byte holds x and the next byte holds y, so pixel (24, 19) is 0x1318. This lets a test
  // read back which source pixel was copied.
  Picture picture = test::SolidPicture(width, height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) PutColor(picture, x, y, static_cast<std::uint32_t>(x | y << 8));
  return picture;
}

// Each colour is written with its low and high bytes swapped and its middle byte kept, for example
// 0x0513 becomes 0x130500.
void WritePicture(const std::filesystem::path& path, const Picture& picture) {
  test::BmpFileLayout bmp;
  bmp.Width = picture.Width;
  bmp.Height = picture.Height;
  for (int y = 0; y < picture.Height; ++y) {
    for (int x = 0; x < picture.Width; ++x) {
      const std::uint32_t color = picture.ColorAt(x, y);
      bmp.Samples.push_back((color >> 16 & 0xFF) | (color & 0xFF00) | (color & 0xFF) << 16);
    }
  }
  test::WriteBytes(path, test::WriteBmpFile(bmp));
}

class PictureOperationTest : public testing::Test {
 protected:
  // "Pic" shows (10, 10)-(50, 40); its frame (5, 5)-(25, 20) names the part of the file.
  PictureOperationTest() : rig_("Pic,10,10,40,30\nFrame,5,5,20,15") {
    // The wide file is 30 x 30, larger than the frame; the narrow file is only 20 wide, so the
    // frame's right edge at 25 reaches past it.
    WritePicture(folder_ / "wide.bmp", Gradient(30, 30));
    WritePicture(folder_ / "narrow.bmp", Gradient(20, 30));
    // MakePicture hides Frame and takes its rectangle as the source part of any file shown in Pic.
    rig_.Skin->MakePicture("Pic", "Frame");
  }

  // The trailing slash is there because SetPicture is given the folder and the file name as
  // separate strings.
  std::string Folder() const { return folder_.Path().string() + "/"; }

  test::TempFolder folder_;
  ScreenRig rig_;
};

TEST_F(PictureOperationTest, ShowsTheFramedPartOfTheFile) {
  EXPECT_FALSE(rig_.Button("Frame").Visible);
  EXPECT_EQ(rig_.Button("Pic").PictureSource, (SkinRect{5, 5, 25, 20}));
  rig_.Skin->SetPicture("Pic", Folder(), "wide.bmp");
  // Work (10, 10) shows file pixel (5, 5), the frame's corner, which is 0x0505. Work (29, 24) is
  // offset (19, 14), so it shows (24, 19), which is 0x1318. The copy is at most 20 x 15, the
  // frame's size.
  EXPECT_EQ(rig_.WorkAt(10, 10), 0x0505u);
  EXPECT_EQ(rig_.WorkAt(29, 24), 0x1318u);
  EXPECT_EQ(rig_.WorkAt(30, 24), NORMAL) << "no wider than the frame";
  EXPECT_EQ(rig_.WorkAt(29, 25), NORMAL);
  EXPECT_EQ(rig_.Owner.Shown.ColorAt(10, 10), 0x0505u);
}

TEST_F(PictureOperationTest, AFrameReachingPastTheFileIsMovedBack) {
  // The 20-pixel frame is shifted left to start at x 0 so it ends at the file's edge. Work (10,
  // 10) therefore shows (0, 5) and (29, 10) shows (19, 5).
  rig_.Skin->SetPicture("Pic", Folder(), "narrow.bmp");
  EXPECT_EQ(rig_.WorkAt(10, 10), 0x0500u) << "the frame ends at the file's right edge";
  EXPECT_EQ(rig_.WorkAt(29, 10), 0x0513u);
}

TEST_F(PictureOperationTest, AMissingFileRestoresTheBackgroundAndTheSameFileDoesNothing) {
  rig_.Skin->SetPicture("Pic", Folder(), "wide.bmp");
  // Presents is taken after the first load, so the unchanged second call is measured alone.
  const int presents = rig_.Owner.Presents;
  rig_.Skin->SetPicture("Pic", Folder(), "wide.bmp");
  EXPECT_EQ(rig_.Owner.Presents, presents);
  rig_.Skin->SetPicture("Pic", Folder(), "missing.bmp");
  EXPECT_EQ(rig_.WorkAt(10, 10), NORMAL);
  // Frame is not a picture control and stays hidden, so its pixels keep the Hide colour.
  rig_.Skin->SetPicture("Frame", Folder(), "wide.bmp");
  EXPECT_EQ(rig_.WorkAt(6, 6), test::HIDE) << "only picture controls show files";
}

// over.bmp is exactly the 40 x 20 size of Ok. Only Ok's rectangle in the shared Over picture is
// replaced, and the rest of that picture keeps its colour.
TEST(ButtonPicturesTest, CopiesFilesIntoTheControlsPieceOfTheStatePictures) {
  test::TempFolder folder;
  WritePicture(folder / "over.bmp", test::SolidPicture(40, 20, 0x777777));
  WritePicture(folder / "screen.bmp", test::SolidPicture(test::SCREEN_WIDTH, test::SCREEN_HEIGHT, 0x888888));
  ScreenRig rig("Ok,10,10,40,20\nOther,60,10,40,20");
  const std::string dir = folder.Path().string() + "/";
  EXPECT_TRUE(rig.Skin->SetButtonPictures("Ok", dir, "", "over.bmp", "", "", false));
  // This reference to the skin's pictures is kept and read again after the later calls.
  const SkinPictures& pictures = rig.Skin->Pictures();
  EXPECT_EQ(pictures.Over.ColorAt(10, 10, pictures.Normal), 0x777777u);
  EXPECT_EQ(pictures.Over.ColorAt(50, 10, pictures.Normal), OVER) << "only the control's piece";
  // Hovering makes Ok copy its piece of Over into the work picture, where the file's colour now
  // appears.
  rig.Mouse(20, 20, false);
  EXPECT_EQ(rig.WorkAt(20, 20), 0x777777u);
  EXPECT_FALSE(rig.Skin->SetButtonPictures("Ok", dir, "", "over.bmp", "", "", false)) << "already there";
  // A file that cannot be read makes the call return false.
  EXPECT_FALSE(rig.Skin->SetButtonPictures("Ok", dir, "", "", "missing.bmp", "", false));

  // screen.bmp covers the whole screen, and Other's piece of it is copied in. The last argument
  // set to true redraws Other at once. Disable, left empty, takes the Normal file's pixels.
  EXPECT_TRUE(rig.Skin->SetButtonPictures("Other", dir, "screen.bmp", "", "", "", true));
  EXPECT_EQ(rig.WorkAt(70, 20), 0x888888u) << "redrawn with the new Normal";
  EXPECT_EQ(pictures.Disable.ColorAt(70, 20, pictures.Normal), 0x888888u) << "Disable defaults to Normal's file";
  // Outside Other's rectangle the Normal picture keeps its solid colour.
  EXPECT_EQ(rig.Skin->Pictures().Normal.ColorAt(20, 20), NORMAL);
}

// Each operation gets a name no control has. Afterwards the work picture bytes are identical, no
// event was fired and Ok is neither hidden nor linked.
TEST(UnknownNameTest, OperationsOnUnknownNamesDoNothing) {
  ScreenRig rig("Ok,10,10,40,20");
  const Picture before = rig.Skin->WorkPicture();
  rig.Skin->SetButtonStyle("Nope", ButtonStyle{});
  rig.Skin->SetButtonEnabled("Nope", false);
  rig.Skin->SetButtonVisible("Nope", false);
  rig.Skin->SetButtonChecked("Nope", true);
  rig.Skin->MakeSpin("Nope", 0, 1, 0, true, u"");
  rig.Skin->MakeSlider("Nope", SliderSetup{});
  rig.Skin->MakeProgress("Nope", 0, 1, 0, 0, true, false);
  rig.Skin->MakePicture("Nope", "Ok");
  rig.Skin->LinkButtons("Ok", "Nope", false, true, false);
  rig.Skin->FireButtonEvent("Nope");
  EXPECT_FALSE(rig.Skin->SetButtonPictures("Nope", "", "a.bmp", "", "", "", false));
  EXPECT_EQ(rig.Button("Ok").LinkedControl, nullptr);
  EXPECT_TRUE(rig.Button("Ok").Visible);
  EXPECT_TRUE(rig.Events.empty());
  EXPECT_EQ(rig.Skin->WorkPicture().Bgr, before.Bgr);
}

// A new face redraws the caption with it. An empty face with an unchanged charset draws nothing
// and keeps "Sans". A different charset on its own redraws again.
TEST(SkinFontTest, AChangedFaceRedrawsTheCaptions) {
  ScreenRig rig("Ok,10,10,40,20");
  rig.Skin->SetButtonText("Ok", u"Hi");
  rig.Skin->SetSkinFont("Sans", 1, true);
  EXPECT_EQ(rig.Text.Calls.back().Font.Face, "Sans");
  const std::size_t calls = rig.Text.Calls.size();
  rig.Skin->SetSkinFont("", 1, true);
  EXPECT_EQ(rig.Text.Calls.size(), calls) << "an empty face and the same charset change nothing";
  EXPECT_EQ(rig.Skin->Font().Face, "Sans");
  rig.Skin->SetSkinFont("", 134, true);
  EXPECT_EQ(rig.Text.Calls.back().Font.Charset, 134);
}

}  // namespace
}  // namespace r36

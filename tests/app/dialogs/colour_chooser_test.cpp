// The colour chooser on the light-synchronisation screen of the default skin, in virtual
// time: its conversions, the controls kept in step, the edit boxes' clamping, the guard
// against its own changes, swatches, modes, the standard grid and the delayed panel picks.

#include "app/dialogs/colour_chooser.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/fake_dialog_desktop.h"
#include "base/utf.h"
#include "platform/sim/sim_host.h"
#include "skin/skin_screen_loader.h"

namespace r36::test {
namespace {

// Colours are packed as 0x00BBGGRR, with red in the low byte. HexColourText therefore reverses the
// byte order: 0x000080FF has red FF, green 80 and blue 00, and prints as "FF8000".
constexpr std::uint32_t RED = 0x000000FF, GREEN = 0x0000FF00, BLUE = 0x00FF0000;

// Each row is checked both ways, HsvOf and RgbOf, so the two conversions must agree exactly on
// these colours. Hue runs in degrees while saturation and value run 0 to 255.
TEST(ColourConversions, HexTextAndTheHueSaturationValueSpace) {
  EXPECT_EQ(HexColourText(0x000080FF), u"FF8000");
  EXPECT_EQ(HexColourText(BLUE), u"0000FF");
  struct Case {
    std::uint32_t Rgb;
    HsvColour Hsv;
  };
  // The rows are the primaries, the two mixed secondaries and three greys. Red plus green
  // (0x0000FFFF) is hue 60, and red plus blue (0x00FF00FF) is hue 300. White, grey and black have
  // no saturation and report hue 0, so value alone carries them.
  const Case cases[] = {{RED, {0, 255, 255}},         {GREEN, {120, 255, 255}},     {BLUE, {240, 255, 255}},
                        {0x00FFFFFF, {0, 0, 255}},    {0x00808080, {0, 0, 128}},    {0, {0, 0, 0}},
                        {0x0000FFFF, {60, 255, 255}}, {0x00FF00FF, {300, 255, 255}}};
  for (const Case& c : cases) {
    // std::hex makes a failing row print its colour in the same hex form as the table.
    EXPECT_EQ(HsvOf(c.Rgb), c.Hsv) << std::hex << c.Rgb;
    EXPECT_EQ(RgbOf(c.Hsv), c.Rgb) << std::hex << c.Rgb;
  }
  // Orange lies between two table hues, so this round trip checks an intermediate hue as well as
  // the exact corners.
  const std::uint32_t orange = 0x000080FF;
  EXPECT_EQ(RgbOf(HsvOf(orange)), orange);
}

// The panel is 196 by 130 pixels and the bars are 22 by 130 (upright) or 130 by 22 (lying). The
// panel's x gives value and its y gives hue; a bar gives saturation along its long side.
TEST(ColourConversions, PanelAndBarPositions) {
  const HsvColour start{200, 100, 50};
  // x 195 is the panel's last column, so value becomes 255. y 0 is the top row, so hue becomes 0.
  // The start colour's saturation of 100 is carried over unchanged.
  const HsvColour corner = PanelPick(start, 195, 0, 196, 130);
  EXPECT_EQ(corner, (HsvColour{0, 100, 255})) << "right is brightest, the top is red; the bar's part stays";
  // x -5 clamps to column 0, giving value 0. y 500 clamps to the bottom row, giving hue 359, so
  // the bottom row is the last hue before wrapping to red.
  EXPECT_EQ(PanelPick(start, -5, 500, 196, 130), (HsvColour{359, 100, 0})) << "outside counts as the edge";
  EXPECT_EQ(PanelPoint(corner, 196, 130), (SkinPoint{195, 0}));
  // The bar is taller than it is wide, so y decides. Row 129 is the bottom and gives saturation 0;
  // row 0 is the top and gives 255.
  EXPECT_EQ(BarPick(start, 3, 129, 22, 130).Saturation, 0) << "an upright bar starts at the bottom";
  EXPECT_EQ(BarPick(start, 3, 0, 22, 130).Saturation, 255);
  EXPECT_EQ(BarPick(start, 0, 3, 130, 22).Saturation, 0) << "a lying bar starts at the left";
  // BarPoint is the inverse of BarPick. Full saturation sits at position 0, the top of an upright
  // bar.
  EXPECT_EQ(BarPoint({0, 255, 0}, 22, 130), 0);
  EXPECT_EQ(BarColourAt({0, 0, 255}, 3, 0, 22, 130), RED);
}

// The chooser starts with blue current and red in the first user swatch; every other swatch is
// NO_USER_COLOUR. It is then attached and refreshed, so every control shows blue before a test
// body runs.
class ColourChooserTest : public ::testing::Test {
 protected:
  ColourChooserTest() {
    auto files = LoadSkinScreen(R36_DEFAULT_SKINS_DIR "/skin_synchronize.ini");
    EXPECT_TRUE(files) << files.ErrorText();
    SkinEnvironment environment;
    // Every skin button event on the screen goes to the chooser, which is how Click and
    // FireButtonEvent reach it.
    environment.Handler = [this](TSkin&, TSkinButton& button) { chooser.HandleButton(button); };
    screen =
        std::move(TSkin::Create(std::move(files).Value().File, std::move(files).Value().Pictures, environment)).Value();
    // notices counts OnChanged calls; tests reset it or compare it against the expected number of
    // changes.
    chooser.OnChanged = [this] { ++notices; };
    std::array<std::uint32_t, USER_COLOUR_COUNT> users;
    users.fill(NO_USER_COLOUR);
    users[0] = RED;
    chooser.Reset(BLUE, users);
    chooser.Attach(screen.get());
    chooser.Refresh(true, true);
  }
  // screen is declared after chooser, so it is destroyed first. Detaching in the destructor body
  // keeps the chooser from holding a pointer to a destroyed screen.
  ~ColourChooserTest() override { chooser.Attach(nullptr); }

  // A click is three mouse calls at the centre of the button's main area, with the button flag
  // going up, down, up.
  void Click(std::string_view name) {
    TSkinButton* button = screen->FindButton(name);
    ASSERT_NE(button, nullptr) << name;
    const int x = (button->MainArea.Left + button->MainArea.Right) / 2;
    const int y = (button->MainArea.Top + button->MainArea.Bottom) / 2;
    screen->HandleMouse(x, y, false, true);
    screen->HandleMouse(x, y, true, true);
    screen->HandleMouse(x, y, false, true);
  }
  // The user's typing, reported once.
  void Type(const FieldDescription& field, std::u16string_view text) {
    // The text lands in the fake desktop's field first, then a single edit is reported, as if the
    // user had typed it.
    desktop.Fields[std::string(field.Name)].Text = text;
    chooser.FieldEdited(field.Name);
  }
  std::u16string Field(const FieldDescription& field) { return desktop.FieldText(field.Name); }
  // processEvents is asked to wait only the remaining time and may return earlier, so the loop
  // repeats until the virtual clock has moved by ms. The unsigned subtraction also stays correct
  // if the tick counter wraps.
  void Settle(std::uint32_t ms) {
    const std::uint32_t start = host.tickMs();
    while (host.tickMs() - start < ms) host.processEvents(ms - (host.tickMs() - start));
  }
  // Every control shows the red, green and blue parts given.
  void ExpectShown(int red, int green, int blue) {
    // Each colour part must appear in three places at once: the slider, the spin box and the edit
    // field.
    const int parts[] = {red, green, blue};
    const char* sliders[] = {"red", "green", "blue"};
    const char* spins[] = {"red_caption", "green_caption", "blue_caption"};
    const FieldDescription edits[] = {RED_FIELD, GREEN_FIELD, BLUE_FIELD};
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(screen->FindButton(sliders[k])->Slider.Position, parts[k]) << sliders[k];
      EXPECT_EQ(screen->FindButton(spins[k])->Spin.Value, parts[k]) << spins[k];
      EXPECT_EQ(Field(edits[k]), Utf8ToUtf16(std::to_string(parts[k]))) << edits[k].Name;
    }
    // Packs the parts in the same 0x00BBGGRR order as RED, GREEN and BLUE.
    const auto colour = static_cast<std::uint32_t>(red | green << 8 | blue << 16);
    EXPECT_EQ(screen->FindButton("rgb_edit")->Caption, HexColourText(colour));
    EXPECT_EQ(screen->FindButton("current color")->SwatchColor, colour);
    EXPECT_EQ(chooser.Current(), colour);
  }

  SimHost host;
  FakeDialogDesktop desktop;
  ColourChooser chooser{desktop, host};
  std::unique_ptr<TSkin> screen;
  int notices = 0;
};

// Typed text is clamped to 0 through 255, and leading zeros are dropped. Each edit, even a clamped
// one, raises exactly one notice.
TEST_F(ColourChooserTest, EditBoxesAreClampedAndEveryControlFollows) {
  EXPECT_TRUE(desktop.Shows(RED_FIELD.Name));
  ExpectShown(0, 0, 255);
  struct Case {
    std::u16string Typed;
    std::u16string Shown;
    int Red;
  };
  // "300" shows as 255, an empty box as 0, and "007" as 7. The box is rewritten with the clamped
  // value.
  const Case cases[] = {{u"300", u"255", 255}, {u"", u"0", 0}, {u"42", u"42", 42}, {u"007", u"7", 7}};
  for (const Case& c : cases) {
    notices = 0;
    Type(RED_FIELD, c.Typed);
    EXPECT_EQ(Field(RED_FIELD), c.Shown) << Utf16ToUtf8(c.Typed);
    ExpectShown(c.Red, 0, 255);
    EXPECT_EQ(notices, 1) << Utf16ToUtf8(c.Typed);
  }
  // Setting the slider position and then firing its event stands in for a drag. Red stays at 7
  // from the last typed row.
  screen->FindButton("green")->Slider.Position = 128;
  screen->FireButtonEvent("green");
  ExpectShown(7, 128, 255);
}

// A desktop that reports the chooser's own writes as edits: they must not come back.
TEST_F(ColourChooserTest, ItsOwnWritesDoNotEchoBack) {
  // Every field write the chooser makes is fed back as an edit. More than three echoes with only
  // one notice shows that the chooser ignores edits caused by its own writes.
  int echoes = 0;
  desktop.OnSetFieldText = [&](std::string_view field) {
    ++echoes;
    chooser.FieldEdited(field);
  };
  // "999" clamps to 255, so green joins the starting blue.
  Type(GREEN_FIELD, u"999");
  EXPECT_GT(echoes, 3) << "the chooser rewrote the boxes";
  EXPECT_EQ(notices, 1);
  ExpectShown(0, 255, 255);
}

// A click with Ctrl stores the current blue into swatch 3 (index 2) and raises no notice. A plain
// click makes the swatch's colour current.
TEST_F(ColourChooserTest, ASwatchWithCtrlKeepsTheColourWithoutItBecomesCurrent) {
  desktop.CtrlHeld = true;
  Click("UserDef3");
  EXPECT_EQ(chooser.UserColours()[2], BLUE);
  EXPECT_EQ(notices, 0) << "keeping a colour changes nothing to tell";
  desktop.CtrlHeld = false;
  Click("UserDef1");
  ExpectShown(255, 0, 0);
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(screen->FindButton("UserDef3")->SwatchColor, BLUE);
  // Swatch 5 was never filled and holds NO_USER_COLOUR, yet choosing it gives black.
  Click("UserDef5");
  ExpectShown(0, 0, 0);  // an empty swatch is black
}

// Index 0 already holds red, so the first append goes to index 1 and checks that swatch.
TEST_F(ColourChooserTest, AppendToUserFillsTheFirstEmptySwatchThenTheCheckedOne) {
  Click("AppendToUser");
  EXPECT_EQ(chooser.UserColours()[1], BLUE);
  EXPECT_TRUE(screen->IsButtonChecked("UserDef2"));
  screen->FindButton("red")->Slider.Position = 255;
  screen->FireButtonEvent("red");
  // Current is now red plus blue (0x00FF00FF). With swatch 2 checked, the append overwrites index
  // 1 instead of filling the next empty swatch.
  Click("AppendToUser");
  EXPECT_EQ(chooser.UserColours()[1], 0x00FF00FFu) << "the checked swatch takes it";
  EXPECT_EQ(chooser.UserColours()[2], NO_USER_COLOUR);
}

// Standard mode disables the custom sliders, spin boxes and edit boxes and enables the grid cells.
// Custom mode does the opposite.
TEST_F(ColourChooserTest, StandardModeOffersTheGridWhoseCellsGiveTheirColour) {
  EXPECT_TRUE(screen->IsButtonChecked("custom color"));
  EXPECT_TRUE(screen->IsButtonEnabled("red"));
  EXPECT_FALSE(screen->IsButtonEnabled("[0][0]"));
  Click("standard color");
  for (const char* control : {"red", "green", "blue_caption"})
    EXPECT_FALSE(screen->IsButtonEnabled(control)) << control;
  EXPECT_TRUE(screen->IsButtonEnabled("[3][4]"));
  EXPECT_TRUE(screen->IsButtonChecked("[0][0]")) << "the first cell is chosen at the start";
  Click("[1][2]");  // magenta in the default skin
  EXPECT_EQ(chooser.GridCell(), 10);
  EXPECT_TRUE(screen->IsButtonChecked("[1][2]"));
  EXPECT_FALSE(screen->IsButtonChecked("[0][0]"));
  ExpectShown(255, 0, 255);
  EXPECT_EQ(notices, 1);
  // A panel pick is ignored in standard mode, so magenta stays current.
  chooser.PanelPicked({120, 255, 255});
  EXPECT_EQ(chooser.Current(), 0x00FF00FFu) << "the panel picks only in custom mode";
}

// A panel pick updates the display at once, but OnChanged fires only once, 100 ms after the last
// pick. Picks at 0 and 50 ms give nothing at 140 ms and one notice at 160 ms.
TEST_F(ColourChooserTest, PanelPicksAreToldOnce100msAfterTheLast) {
  chooser.PanelPicked({0, 255, 255});
  ExpectShown(255, 0, 0);
  Settle(50);
  chooser.PanelPicked({120, 255, 255});
  // 90 ms after the second pick is still inside the 100 ms wait that restarted at 50 ms.
  Settle(90);
  EXPECT_EQ(notices, 0) << "still picking";
  EXPECT_EQ(desktop.Panel.Colour, (HsvColour{120, 255, 255})) << "the panel stays where it was picked";
  Settle(20);
  EXPECT_EQ(notices, 1);
  ExpectShown(0, 255, 0);
  // Picking the colour that is already current starts no new notice.
  chooser.PanelPicked({120, 255, 255});
  Settle(200);
  EXPECT_EQ(notices, 1) << "the same colour again is no change";
}

}  // namespace
}  // namespace r36::test

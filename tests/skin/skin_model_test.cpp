/*
 * Checks the skin model built over the Normal picture. First, how one [BUTTONPOS] line becomes a
 * TSkinButton: its rectangle moved by the screen offsets and cut to the picture, its text
 * rectangle and slants, its text colour taken from the picture, and its Once flag. Next, how arrow
 * pictures give their key colour and file names. Last, how TSkin, built from a skin file read from
 * disk plus pictures made in memory, finds controls and reports missing ones. The helpers make
 * pictures in memory as packed 3-byte pixels.
 */
#include "skin/skin_model.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "support/temp_folder.h"

namespace r36 {
namespace {

using test::TempFolder;

constexpr std::uint32_t FACE = 0x303030;  // COLORREF of the picture's background

// Fills width x height pixels with one colour, three bytes per pixel in rows with no padding. The
// colour is a COLORREF, so bits 16-23 go into the first byte and bits 0-7 into the last.
Picture MakePicture(int width, int height, std::uint32_t color = FACE) {
  Picture picture;
  picture.Width = width;
  picture.Height = height;
  picture.Bgr.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  for (std::size_t i = 0; i < picture.Bgr.size(); i += 3) {
    picture.Bgr[i] = static_cast<std::uint8_t>(color >> 16);
    picture.Bgr[i + 1] = static_cast<std::uint8_t>(color >> 8);
    picture.Bgr[i + 2] = static_cast<std::uint8_t>(color);
  }
  return picture;
}

// Writes one pixel at byte offset (y * Width + x) * 3, in the same byte order as MakePicture; for
// (12, 11) in a 100-wide picture the offset is 3336.
void SetPixel(Picture& picture, int x, int y, std::uint32_t color) {
  const std::size_t at =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.Width) + static_cast<std::size_t>(x)) * 3;
  picture.Bgr[at] = static_cast<std::uint8_t>(color >> 16);
  picture.Bgr[at + 1] = static_cast<std::uint8_t>(color >> 8);
  picture.Bgr[at + 2] = static_cast<std::uint8_t>(color);
}

// Parses one [BUTTONPOS] value. An unusable line marks the test as failed but returns default
// fields so the case still runs.
ButtonPosFields Line(std::string_view value) {
  auto line = ParseButtonPos(value);
  if (!line) ADD_FAILURE() << "unusable line " << value;
  return line.value_or(ButtonPosFields{});
}

// Base is the expected rectangle as left, top, right, bottom after the offset and the cut to the
// picture.
struct RectCase {
  const char* Label;
  const char* Value;
  int OffsetX;
  int OffsetY;
  SkinRect Base;
};

class ControlRectTest : public testing::TestWithParam<RectCase> {};

// The picture is 100 x 50, so controls end at x 99 and y 49 at most.
TEST_P(ControlRectTest, MovesByOffsetsAndCutsAtThePicture) {
  const RectCase& c = GetParam();
  const TSkinButton button = MakeSkinButton(Line(c.Value), c.OffsetX, c.OffsetY, MakePicture(100, 50));
  EXPECT_EQ(button.BaseRect, c.Base);
  EXPECT_EQ(button.MainArea.Rect(), c.Base);
}

// Right and bottom are x + width and y + height, so 10 + 20 gives 30. They are then cut to 99 and
// 49, even when they land exactly on 100 or 50. An offset of -10 moves 5 to -5, which is cut to 0.
// INT_MAX plus 100 still ends at the last pixel instead of wrapping.
INSTANTIATE_TEST_SUITE_P(
    Rects, ControlRectTest,
    testing::Values(RectCase{"Inside", "B,10,5,20,10", 0, 0, {10, 5, 30, 15}},
                    RectCase{"Offsets", "B,10,5,20,10", 7, -2, {17, 3, 37, 13}},
                    RectCase{"ReachingTheEdgeLosesTheLastColumn", "B,80,40,20,10", 0, 0, {80, 40, 99, 49}},
                    RectCase{"PastTheEdge", "B,90,45,50,50", 0, 0, {90, 45, 99, 49}},
                    RectCase{"OffsetPastTheEdge", "B,90,30,5,5", 20, 0, {99, 30, 99, 35}},
                    RectCase{"OffsetBeforeTheOrigin", "B,5,5,20,10", -10, -8, {0, 0, 15, 7}},
                    RectCase{
                        "HugeNumbers", "B,2147483647,2147483647,2147483647,2147483647", 100, 100, {99, 49, 99, 49}}),
    [](const testing::TestParamInfo<RectCase>& item) { return std::string(item.param.Label); });

// Text is the expected text rectangle, and LeftSlant and RightSlant are the parsed slants.
struct TextCase {
  const char* Label;
  const char* Value;
  int OffsetX;
  SkinRect Text;
  int LeftSlant;
  int RightSlant;
};

class TextRectTest : public testing::TestWithParam<TextCase> {};

// A text position is kept on an axis only if it lies inside the moved control on that axis, edges
// included. In OnlyHorizontalInside, y 35 plus height 10 passes the bottom at 40, so the text
// keeps 20..50 across but takes 10..40 down. A zero or absent size keeps the control's span on
// that axis. One number after the size is a left slant that the right slant copies. Two numbers
// are both slants, and so are four with negative sizes. A positive left slant moves the left edge
// in (10 + 12 = 22) and a negative right slant moves the right edge in (70 - 7 = 63). Outward
// slants change nothing, and INT_MAX stops at the right edge.
TEST_P(TextRectTest, FollowsTheLine) {
  const TextCase& c = GetParam();
  const TSkinButton button = MakeSkinButton(Line(c.Value), c.OffsetX, 0, MakePicture(200, 100));
  EXPECT_EQ(button.TextRect, c.Text);
  EXPECT_EQ(button.LeftSlant, c.LeftSlant);
  EXPECT_EQ(button.RightSlant, c.RightSlant);
}

// Every case has the control rectangle (10, 10, 70, 40) after its offset.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextRectTest,
    testing::Values(TextCase{"NoneGiven", "B,10,10,60,30", 0, {10, 10, 70, 40}, 0, 0},
                    TextCase{"ExplicitInside", "B,10,10,60,30,20,15,30,10", 0, {20, 15, 50, 25}, 0, 0},
                    TextCase{"ExplicitTouchingTheEdges", "B,10,10,60,30,10,10,60,30", 0, {10, 10, 70, 40}, 0, 0},
                    TextCase{"OnlyHorizontalInside", "B,10,10,60,30,20,35,30,10", 0, {20, 10, 50, 40}, 0, 0},
                    TextCase{"OnlyVerticalInside", "B,10,10,60,30,5,15,30,10", 0, {10, 15, 70, 25}, 0, 0},
                    TextCase{"WidthZeroKeepsHorizontal", "B,10,10,60,30,20,15,0,10", 0, {10, 15, 70, 25}, 0, 0},
                    TextCase{"HeightAbsentKeepsVertical", "B,10,10,60,30,20,15,30", 0, {20, 10, 50, 40}, 0, 0},
                    TextCase{"NotMovedByOffset", "B,0,10,60,30,20,15,30,10", 10, {20, 15, 50, 25}, 0, 0},
                    TextCase{"OffsetMovesControlAwayFromText", "B,0,10,60,30,5,15,30,10", 10, {10, 15, 70, 25}, 0, 0},
                    TextCase{"SlantRightDefaultsToLeft", "B,10,10,60,30,12", 0, {22, 10, 70, 40}, 12, 12},
                    TextCase{"SlantsBothInward", "B,10,10,60,30,5,-7", 0, {15, 10, 63, 40}, 5, -7},
                    TextCase{"SlantsBothOutward", "B,10,10,60,30,-4,9", 0, {10, 10, 70, 40}, -4, 9},
                    TextCase{"SlantsWithNegativeSizes", "B,10,10,60,30,3,-3,-1,-2", 0, {13, 10, 67, 40}, 3, -3},
                    TextCase{"HugeSlantsLeaveAnEmptyText",
                             "B,10,10,60,30,2147483647,-2147483648",
                             0,
                             {70, 10, 70, 40},
                             INT_MAX,
                             INT_MIN}),
    [](const testing::TestParamInfo<TextCase>& item) { return std::string(item.param.Label); });

TEST(SkinButton, TextColorIsTheInverseOfTheCentrePixel) {
  Picture normal = MakePicture(100, 50);
  // Rectangle (10, 10, 15, 13): integer halves put the centre at (12, 11).
  SetPixel(normal, 12, 11, 0x123456);
  // The white neighbours show that only the one centre pixel is read, not an average; 0x123456 XOR
  // 0xFFFFFF is 0xEDCBA9.
  SetPixel(normal, 13, 11, 0xFFFFFF);
  SetPixel(normal, 12, 12, 0xFFFFFF);
  const TSkinButton button = MakeSkinButton(Line("B,10,10,5,3"), 0, 0, normal);
  EXPECT_EQ(button.TextColor, 0xEDCBA9u);
  // Every state font takes that colour and a size of 8.
  for (const StateFont& font : button.Fonts) {
    EXPECT_EQ(font.Color, 0xEDCBA9u);
    EXPECT_EQ(font.Size, 8);
  }
}

TEST(SkinButton, TextColorOfACutControlComesFromTheCutRectangle) {
  Picture normal = MakePicture(100, 50);
  // Cut to (90, 40, 99, 49): centre (94, 44), not the centre of the uncut (90, 40, 130, 80).
  SetPixel(normal, 94, 44, 0x0000FF);
  // 0x0000FF inverted gives 0xFFFF00. The control offset by 500 is cut to (99, 49, 99, 49), which
  // still holds the face colour.
  EXPECT_EQ(MakeSkinButton(Line("B,90,40,40,40"), 0, 0, normal).TextColor, 0xFFFF00u);
  // A control pushed wholly outside still reads a pixel of the picture.
  EXPECT_EQ(MakeSkinButton(Line("B,10,10,5,5"), 500, 500, normal).TextColor, FACE ^ 0xFFFFFFu);
}

// ONCE may sit between the name and the numbers, followed by a space.
TEST(SkinButton, OnceComesFromTheFlags) {
  const Picture normal = MakePicture(100, 50);
  EXPECT_TRUE(MakeSkinButton(Line("Close,ONCE, 62,4,20,20"), 0, 0, normal).Once);
  EXPECT_FALSE(MakeSkinButton(Line("Close,62,4,20,20"), 0, 0, normal).Once);
}

// Each direction reads the middle of the border away from its point, at the spots noted below, and
// an empty picture gives 0. ArrowPictureFiles builds each name from the folder, the direction and
// a _dis suffix for the disabled look, and ArrowIndex picks the slot from the direction and the
// disabled flag.
TEST(ArrowPictures, KeyColorComesFromTheBorderAwayFromThePoint) {
  Picture arrow = MakePicture(5, 4, 0x000000);
  SetPixel(arrow, 0, 2, 0x000001);  // up: (0, h / 2)
  SetPixel(arrow, 4, 2, 0x000002);  // down: (w - 1, h / 2)
  SetPixel(arrow, 2, 0, 0x000003);  // left: (w / 2, 0)
  SetPixel(arrow, 2, 3, 0x000004);  // right: (w / 2, h - 1)
  EXPECT_EQ(ArrowKeyColor(arrow, ARROW_UP), 1u);
  EXPECT_EQ(ArrowKeyColor(arrow, ARROW_DOWN), 2u);
  EXPECT_EQ(ArrowKeyColor(arrow, ARROW_LEFT), 3u);
  EXPECT_EQ(ArrowKeyColor(arrow, ARROW_RIGHT), 4u);
  EXPECT_EQ(ArrowKeyColor(Picture{}, ARROW_UP), 0u);

  const auto files = ArrowPictureFiles("/s/");
  EXPECT_EQ(files[ArrowIndex(ARROW_UP, false)], "/s/scroll_arrow_up.bmp");
  EXPECT_EQ(files[ArrowIndex(ARROW_DOWN, true)], "/s/scroll_arrow_down_dis.bmp");
  EXPECT_EQ(files[ArrowIndex(ARROW_RIGHT, true)], "/s/scroll_arrow_right_dis.bmp");
}

// A skin file read from disk, built over a picture made in memory.
class SkinScreenTest : public testing::Test {
 protected:
  // Writes the ini into the temp folder and reads it with a slash-ended folder. Only the Normal
  // picture is supplied, from memory, so the name given in the ini is never loaded. A read error
  // is passed on as an Error.
  Result<std::unique_ptr<TSkin>> Build(std::string_view iniText, const Picture& normal) {
    temp_.WriteText("screen.ini", iniText);
    auto file = ReadSkinFile(temp_.Path().string() + "/", "screen.ini");
    if (!file) return Error{file.ErrorText()};
    SkinPictures pictures;
    pictures.Normal = normal;
    return TSkin::Create(std::move(file).Value(), std::move(pictures));
  }

  TempFolder temp_;
};

// Broken has three numbers and is dropped, which leaves three controls. FindButton matches case
// and spaces exactly and returns the first of two equal names. MissingButtons lists the required
// names it does not find, in the order they were asked for.
TEST_F(SkinScreenTest, FindsControlsByExactNameInFileOrder) {
  const auto skin = Build(
      "[SCREEN]\nNormal=n.bmp\n[BUTTONPOS]\n"
      "1=Close,ONCE, 620,4,20,20\n2=Apply,10,10,40,20\n3=Close,100,10,20,20\n4=Broken,1,1,1\n",
      MakePicture(700, 100));
  ASSERT_TRUE(skin) << skin.ErrorText();
  const TSkin& s = *skin.Value();
  ASSERT_EQ(s.Buttons().size(), 3u);
  TSkinButton* close = s.FindButton("Close");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close, s.Buttons()[0].get()) << "the first of two equal names";
  EXPECT_EQ(close->BaseRect, (SkinRect{620, 4, 640, 24}));
  EXPECT_TRUE(close->Once);
  EXPECT_EQ(s.FindButton("close"), nullptr);
  EXPECT_EQ(s.FindButton("Close "), nullptr);
  EXPECT_EQ(s.FindButton("Broken"), nullptr);

  constexpr std::array<std::string_view, 4> REQUIRED = {"Apply", "Exit", "Close", "Minimize"};
  EXPECT_EQ(s.MissingButtons(REQUIRED), (std::vector<std::string>{"Exit", "Minimize"}));
}

// OffsetX 30 and OffsetY 5 move the control to (30, 5, 90, 25). The text rectangle stays at (35,
// 8) as written; it lies inside the moved control, so it is kept.
TEST_F(SkinScreenTest, OffsetMovesControlsButNotTheirTextRectangles) {
  const auto skin = Build("[SCREEN]\nNormal=n.bmp\nOffsetX=30\nOffsetY=5\n[BUTTONPOS]\nb=Tab,0,0,60,20,35,8,20,10\n",
                          MakePicture(200, 100));
  ASSERT_TRUE(skin) << skin.ErrorText();
  const TSkinButton* tab = skin.Value()->FindButton("Tab");
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->BaseRect, (SkinRect{30, 5, 90, 25}));
  EXPECT_EQ(tab->TextRect, (SkinRect{35, 8, 55, 18}));
}

// An empty Normal picture makes TSkin::Create fail, and the error names the ini file.
TEST_F(SkinScreenTest, AnEmptyNormalPictureGivesNoScreen) {
  const auto skin = Build("[SCREEN]\nNormal=n.bmp\n[BUTTONPOS]\nb=Close,1,1,5,5\n", Picture{});
  ASSERT_FALSE(skin);
  EXPECT_NE(skin.ErrorText().find("screen.ini"), std::string::npos);
}

}  // namespace
}  // namespace r36

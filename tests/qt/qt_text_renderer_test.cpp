/*
 * Checks QtTextRenderer by drawing into all-white pictures and by measuring text. InkBox finds the
 * box around every pixel no longer white, and Inside compares rectangles. Placement, clipping,
 * alignment and elision are therefore judged by where ink lands, not by exact glyph shapes.
 * Measures are compared with one another across fonts, widths and flags rather than with fixed
 * sizes.
 */
#include "qt/qt_text_renderer.h"

#include <gtest/gtest.h>

#include <optional>

namespace r36 {
namespace {

// Every byte of a fresh picture has this value, so each pixel reads 0xFFFFFF, the white that
// InkBox skips.
constexpr std::uint8_t BACKGROUND = 0xFF;
constexpr std::uint32_t RED = 0x000000FF;

// Uses three bytes per pixel: a 200 by 60 picture holds 36000 bytes.
Picture WhitePicture(int width, int height) {
  return {width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 3), BACKGROUND)};
}

// The smallest rectangle holding every pixel that is no longer the background, if any.
std::optional<SkinRect> InkBox(const Picture& picture) {
  // The box stays empty until the first inked pixel. Right and Bottom lie one past the last inked
  // column and row, so ink at only (3,4) and (7,2) gives {3, 2, 8, 5}.
  std::optional<SkinRect> box;
  for (int y = 0; y < picture.Height; ++y)
    for (int x = 0; x < picture.Width; ++x) {
      if (picture.ColorAt(x, y) == 0xFFFFFF) continue;
      if (!box) box = SkinRect{x, y, x + 1, y + 1};
      box->Left = std::min(box->Left, x);
      box->Top = std::min(box->Top, y);
      box->Right = std::max(box->Right, x + 1);
      box->Bottom = std::max(box->Bottom, y + 1);
    }
  return box;
}

// Shared edges count as inside, so a rectangle is inside itself.
bool Inside(const SkinRect& inner, const SkinRect& outer) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
         inner.Bottom <= outer.Bottom;
}

struct AlignCase {
  unsigned Flag;
  const char* Name;
};

class AlignedText : public testing::TestWithParam<AlignCase> {};

TEST_P(AlignedText, StaysInItsRectangleAndFollowsTheAlignment) {
  QtTextRenderer renderer;
  Picture picture = WhitePicture(200, 60);
  const SkinRect rect{20, 10, 180, 50};
  renderer.DrawText(picture, rect, rect, u"Text", TextFont{}, RED, GetParam().Flag | TEXT_VCENTER | TEXT_SINGLE_LINE);
  const auto ink = InkBox(picture);
  ASSERT_TRUE(ink.has_value());
  EXPECT_TRUE(Inside(*ink, rect));
  // Three pixels of tolerance, since ink need not start or end exactly on the rectangle's edge.
  const int slack = 3;
  switch (GetParam().Flag) {
    case TEXT_LEFT:
      EXPECT_LE(ink->Left, rect.Left + slack);
      break;
    case TEXT_RIGHT:
      EXPECT_GE(ink->Right, rect.Right - slack);
      break;
    default:
      // Centred text leaves about equal room on both sides: in the 20 to 180 rectangle, ink from
      // 70 to 130 leaves 50 on each side.
      EXPECT_NEAR(ink->Left - rect.Left, rect.Right - ink->Right, slack);
  }
  // Vertically centred: about as much room above the text as below it.
  EXPECT_NEAR(ink->Top - rect.Top, rect.Bottom - ink->Bottom, 6);
}

// Each case's Name becomes its test's suffix, giving Left, Centre and Right.
INSTANTIATE_TEST_SUITE_P(QtTextRenderer, AlignedText,
                         testing::Values(AlignCase{TEXT_LEFT, "Left"}, AlignCase{TEXT_CENTER, "Centre"},
                                         AlignCase{TEXT_RIGHT, "Right"}),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST(QtTextRenderer, DrawsInTheGivenColourInBlueGreenRedOrder) {
  QtTextRenderer renderer;
  Picture picture = WhitePicture(80, 40);
  const SkinRect rect{0, 0, 80, 40};
  TextFont font;
  font.Size = 20;
  font.Style = FONT_STYLE_BOLD;
  // Large bold straight strokes leave pixels wholly covered by the glyph, which must read exactly
  // RED; the pixels at the glyph edges are blends with the white.
  renderer.DrawText(picture, rect, rect, u"IH", font, RED, TEXT_SINGLE_LINE);
  int solid = 0;
  for (int y = 0; y < picture.Height; ++y)
    for (int x = 0; x < picture.Width; ++x) {
      const std::uint32_t color = picture.ColorAt(x, y);
      if (color == RED) ++solid;
      // Blending red over white never lowers the red byte.
      EXPECT_EQ(color & 0xFF, 0xFFu) << x << "," << y;
    }
  EXPECT_GT(solid, 20);
}

// The clip {10,5,40,25} is much smaller than the 120 pixel rectangle the twelve M's fill, so every
// inked pixel must fall inside the clip.
TEST(QtTextRenderer, ClipLimitsTheInkEvenWhereTheRectangleIsLarger) {
  QtTextRenderer renderer;
  Picture picture = WhitePicture(120, 30);
  const SkinRect rect{0, 0, 120, 30};
  const SkinRect clip{10, 5, 40, 25};
  renderer.DrawText(picture, rect, clip, u"MMMMMMMMMMMM", TextFont{}, 0, TEXT_SINGLE_LINE | TEXT_VCENTER);
  const auto ink = InkBox(picture);
  ASSERT_TRUE(ink.has_value());
  EXPECT_TRUE(Inside(*ink, clip));
}

// If the ampersand were taken as a mnemonic marker it would not be drawn, and both texts would
// measure the same.
TEST(QtTextRenderer, AmpersandIsDrawnAsItStands) {
  QtTextRenderer renderer;
  const SkinRect rect{0, 0, 300, 30};
  const SkinRect plain = renderer.MeasureText(rect, u"AB", TextFont{}, TEXT_SINGLE_LINE);
  const SkinRect prefixed = renderer.MeasureText(rect, u"A&B", TextFont{}, TEXT_SINGLE_LINE);
  EXPECT_GT(prefixed.Width(), plain.Width());
}

// The 60 pixel wide rectangle starts at x = 5, so its Right is 65. The plain measure overflows
// that edge; the elided measure must not, and must still have some width.
TEST(QtTextRenderer, EndEllipsisKeepsALongCaptionInsideItsWidth) {
  QtTextRenderer renderer;
  const SkinRect rect{5, 0, 65, 20};
  const std::u16string text = u"A caption much too long for its button";
  const unsigned flags = TEXT_SINGLE_LINE | TEXT_VCENTER;
  EXPECT_GT(renderer.MeasureText(rect, text, TextFont{}, flags).Right, rect.Right);
  const SkinRect elided = renderer.MeasureText(rect, text, TextFont{}, flags | TEXT_END_ELLIPSIS);
  EXPECT_LE(elided.Right, rect.Right);
  EXPECT_GT(elided.Width(), 0);

  // Drawn elided, the caption's last ink stops short of where the clipped full text ends.
  Picture clipped = WhitePicture(70, 20);
  Picture withEllipsis = WhitePicture(70, 20);
  renderer.DrawText(clipped, rect, rect, text, TextFont{}, 0, flags);
  renderer.DrawText(withEllipsis, rect, rect, text, TextFont{}, 0, flags | TEXT_END_ELLIPSIS);
  // If the ellipsis flag were ignored, both pictures would hold the same clipped text.
  EXPECT_NE(clipped.Bgr, withEllipsis.Bgr);
  const auto ink = InkBox(withEllipsis);
  ASSERT_TRUE(ink.has_value());
  EXPECT_TRUE(Inside(*ink, rect));
}

TEST(QtTextRenderer, WordBreakWrapsAtTheWidth) {
  QtTextRenderer renderer;
  const SkinRect rect{0, 0, 60, 200};
  const std::u16string words = u"one two three four five six";
  const SkinRect single = renderer.MeasureText(rect, words, TextFont{}, TEXT_SINGLE_LINE);
  // Wrapping at a 60 pixel width must give at least three single-line heights, starting at the
  // rectangle's top-left corner.
  const SkinRect wrapped = renderer.MeasureText(rect, words, TextFont{}, TEXT_WORD_BREAK);
  EXPECT_GT(single.Width(), rect.Width());
  EXPECT_LE(wrapped.Width(), rect.Width());
  EXPECT_GE(wrapped.Height(), 3 * single.Height());
  EXPECT_EQ(wrapped.Left, rect.Left);
  EXPECT_EQ(wrapped.Top, rect.Top);
}

TEST(QtTextRenderer, ALineFeedBreaksWrappedTextAndIsASpaceOnOneLine) {
  QtTextRenderer renderer;
  const SkinRect rect{0, 0, 300, 200};
  // With word break, "\r\n" starts a second line, so that text is at least twice as tall and
  // narrower than the flat one. On a single line "\n" counts as a space, so the height stays one
  // line.
  const SkinRect one = renderer.MeasureText(rect, u"SW: 1.0", TextFont{}, TEXT_WORD_BREAK);
  const SkinRect two = renderer.MeasureText(rect, u"SW: 1.0\r\nFW: 0.20", TextFont{}, TEXT_WORD_BREAK);
  const SkinRect flat = renderer.MeasureText(rect, u"SW: 1.0\nFW: 0.20", TextFont{}, TEXT_SINGLE_LINE);
  EXPECT_GE(two.Height(), 2 * one.Height());
  EXPECT_LT(two.Width(), flat.Width());
  EXPECT_EQ(flat.Height(), one.Height());
}

// One renderer keeps the boxes it measured: a second measure of the same text must still
// follow its font, width and place.
TEST(QtTextRenderer, AKeptMeasureFollowsTheFontTheWidthAndThePlace) {
  QtTextRenderer renderer;
  const std::u16string text = u"Profile one of five";
  const SkinRect wide{0, 0, 400, 200};
  TextFont small;
  small.Size = 8;
  TextFont large = small;
  large.Size = 20;
  TextFont bold = small;
  bold.Style = FONT_STYLE_BOLD;
  const SkinRect first = renderer.MeasureText(wide, text, small, TEXT_WORD_BREAK);
  EXPECT_EQ(renderer.MeasureText(wide, text, small, TEXT_WORD_BREAK), first);
  EXPECT_GT(renderer.MeasureText(wide, text, large, TEXT_WORD_BREAK).Width(), first.Width());
  EXPECT_GT(renderer.MeasureText(wide, text, bold, TEXT_WORD_BREAK).Width(), first.Width());
  const SkinRect narrow{0, 0, 60, 200};
  EXPECT_GT(renderer.MeasureText(narrow, text, small, TEXT_WORD_BREAK).Height(), first.Height());
  // This is the wide rectangle moved by (30, 40) at the same size, so the answer must be the first
  // box moved by the same amount. A kept box returned unmoved would fail.
  const SkinRect moved = renderer.MeasureText(SkinRect{30, 40, 430, 240}, text, small, TEXT_WORD_BREAK);
  EXPECT_EQ(moved, (SkinRect{30, 40, 30 + first.Width(), 40 + first.Height()}));
}

// One 25-letter word in a 40 pixel width: plain word break lets it overflow, and only
// TEXT_EDIT_CONTROL splits it to fit.
TEST(QtTextRenderer, OnlyEditControlBreakingSplitsAWordWiderThanTheRectangle) {
  QtTextRenderer renderer;
  const SkinRect rect{0, 0, 40, 200};
  const std::u16string word = u"Unbreakablewordthatiswide";
  EXPECT_GT(renderer.MeasureText(rect, word, TextFont{}, TEXT_WORD_BREAK).Width(), rect.Width());
  EXPECT_LE(renderer.MeasureText(rect, word, TextFont{}, TEXT_WORD_BREAK | TEXT_EDIT_CONTROL).Width(), rect.Width());
}

TEST(QtTextRenderer, CjkCaptionsDrawDistinctGlyphs) {
  QtTextRenderer renderer;
  const SkinRect rect{0, 0, 60, 24};
  TextFont font;
  font.Size = 12;
  // A missing glyph draws the same box for every character; real glyphs differ.
  Picture first = WhitePicture(60, 24);
  Picture second = WhitePicture(60, 24);
  renderer.DrawText(first, rect, rect, u"设置", font, 0, TEXT_SINGLE_LINE | TEXT_VCENTER);
  renderer.DrawText(second, rect, rect, u"鍵盤", font, 0, TEXT_SINGLE_LINE | TEXT_VCENTER);
  const auto ink = InkBox(first);
  ASSERT_TRUE(ink.has_value());
  // Two glyphs at size 12 should ink more than 12 pixels across.
  EXPECT_GT(ink->Width(), 12);
  EXPECT_NE(first.Bgr, second.Bgr);
  EXPECT_GT(renderer.MeasureText(rect, u"设置", font, TEXT_SINGLE_LINE).Width(), 12);
}

TEST(QtTextRenderer, NothingOutsideThePictureOrWithAnEmptyClip) {
  QtTextRenderer renderer;
  Picture picture = WhitePicture(20, 10);
  const Picture before = picture;
  // The first rectangle lies wholly above and left of the picture, and the second call clips to
  // the empty {5,5,5,5}; neither call may change a byte.
  renderer.DrawText(picture, {-50, -50, -10, -10}, {-50, -50, -10, -10}, u"Text", TextFont{}, 0, TEXT_SINGLE_LINE);
  renderer.DrawText(picture, {0, 0, 20, 10}, {5, 5, 5, 5}, u"Text", TextFont{}, 0, TEXT_SINGLE_LINE);
  EXPECT_EQ(picture.Bgr, before.Bgr);
}

}  // namespace
}  // namespace r36

/*
 * Tests SkinWidget::PlaceWindow, which sizes the window to the skin picture, places it over a
 * given area and gives it a shape. SetUp writes a 60x40 picture with a five-column magenta band on
 * the left, and a mask whose top-right 10x10 block is white. Build writes a screen ini with the
 * keys under test and attaches a skin whose environment holds only the widget. The shape cases
 * check which of the band and the corner the window mask keeps; the other tests check centring,
 * keeping the window on the primary screen, and an empty area.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <memory>
#include <string>

#include "qt/skin_widget.h"
#include "skin/bmp_test_file.h"
#include "skin/skin_model.h"
#include "skin/skin_screen_loader.h"
#include "support/temp_folder.h"

namespace r36 {
namespace {

constexpr int WIDTH = 60;
constexpr int HEIGHT = 40;
// B | G << 8 | R << 16, as the bitmap writer takes 24-bit samples.
constexpr std::uint32_t GREY = 0x808080;
constexpr std::uint32_t MAGENTA = 0xFF00FF;
constexpr std::uint32_t WHITE = 0xFFFFFF;

// A point of each part of the test pictures: the magenta band on the left of the picture,
// the white (mask key) corner at the top right, and the plain middle.
const QPoint IN_MAGENTA_BAND(2, 20);
// (55,5) lies in the white block, where x >= 50 and y < 10, and outside the magenta band, where x
// < 5.
const QPoint IN_MASK_CORNER(55, 5);
const QPoint IN_MIDDLE(30, 20);

class PlaceWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    test::BmpFileLayout normal{.Width = WIDTH, .Height = HEIGHT};
    test::BmpFileLayout mask{.Width = WIDTH, .Height = HEIGHT};
    for (int y = 0; y < HEIGHT; ++y)
      for (int x = 0; x < WIDTH; ++x) {
        normal.Samples.push_back(x < 5 ? MAGENTA : GREY);
        // Only the top-right block uses the key; every other mask pixel is 0.
        mask.Samples.push_back(x >= 50 && y < 10 ? WHITE : 0);
      }
    test::WriteBytes(folder_ / "normal.bmp", test::WriteBmpFile(normal));
    test::WriteBytes(folder_ / "mask.bmp", test::WriteBmpFile(mask));
  }
  void TearDown() override { widget_.AttachSkin(nullptr); }

  void Build(const std::string& screenKeys) {
    // screenKeys sits between Normal and the BUTTONPOS section, so it adds keys to [SCREEN] only.
    folder_.WriteText("screen.ini", "[SCREEN]\nNormal=normal.bmp\n" + screenKeys + "[BUTTONPOS]\nb1=Ok,20,15,20,10\n");
    auto screen = LoadSkinScreen(folder_ / "screen.ini");
    ASSERT_TRUE(screen) << screen.ErrorText();
    // Neither the host nor the text renderer is needed just to place and shape the window, so both
    // are null.
    auto skin = TSkin::Create(std::move(screen.Value().File), std::move(screen.Value().Pictures),
                              SkinEnvironment{nullptr, &widget_, nullptr, {}});
    ASSERT_TRUE(skin) << skin.ErrorText();
    skin_ = std::move(skin).Value();
    widget_.AttachSkin(skin_.get());
  }

  static QRect ScreenGeometry() { return QGuiApplication::primaryScreen()->geometry(); }

  test::TempFolder folder_;
  SkinWidget widget_;
  std::unique_ptr<TSkin> skin_;
};

// Shaped says whether any mask is set at all. The two Shows fields say whether the mask keeps the
// band point and the corner point.
struct ShapeCase {
  const char* Label;
  const char* ScreenKeys;
  bool Shaped;
  bool ShowsMagentaBand;
  bool ShowsMaskCorner;
};

class PlaceWindowShapeTest : public PlaceWindowTest, public testing::WithParamInterface<ShapeCase> {};

TEST_P(PlaceWindowShapeTest, ShapeComesFromMaskAndTransparentColour) {
  Build(GetParam().ScreenKeys);
  // The bool chooses centring, and WHITE is the mask key, as with ApplyMaskFile.
  widget_.PlaceWindow(QRect(0, 0, 400, 300), true, WHITE);
  const QRegion shape = widget_.mask();
  // An empty region means the window is left rectangular, so the point checks only apply when it
  // is shaped.
  ASSERT_EQ(!shape.isEmpty(), GetParam().Shaped);
  if (!GetParam().Shaped) return;
  EXPECT_TRUE(shape.contains(IN_MIDDLE));
  EXPECT_EQ(shape.contains(IN_MAGENTA_BAND), GetParam().ShowsMagentaBand);
  EXPECT_EQ(shape.contains(IN_MASK_CORNER), GetParam().ShowsMaskCorner);
}

// TransparentColor 255,0,255 cuts out the magenta band, and the mask cuts out the corner. With
// both, both are gone. A component of 256 is ignored, and a missing mask file leaves no shape.
INSTANTIATE_TEST_SUITE_P(
    Screens, PlaceWindowShapeTest,
    testing::Values(ShapeCase{"MaskOnly", "Mask=mask.bmp\n", true, true, false},
                    ShapeCase{"TransparentColourOnly", "TransparentColor=255,0,255\n", true, false, true},
                    ShapeCase{"Both", "Mask=mask.bmp\nTransparentColor=255,0,255\n", true, false, false},
                    ShapeCase{"ColourOutOfRangeIsIgnored", "TransparentColor=256,0,255\n", false, true, true},
                    ShapeCase{"UnreadableMask", "Mask=missing.bmp\n", false, true, true},
                    ShapeCase{"Neither", "", false, true, true}),
    [](const testing::TestParamInfo<ShapeCase>& param) { return std::string(param.param.Label); });

TEST_F(PlaceWindowTest, CentresOverTheAreaAtThePicturesSize) {
  Build("");
  widget_.PlaceWindow(QRect(200, 100, 400, 300), true, WHITE);
  // With area (200,100,400,300) the window lands at x = 200 + (400-60)/2 = 370 and y = 100 +
  // (300-40)/2 = 230. Without centring it takes the area's top-left corner.
  EXPECT_EQ(widget_.pos(), QPoint(200 + (400 - WIDTH) / 2, 100 + (300 - HEIGHT) / 2));
  EXPECT_EQ(widget_.size(), QSize(WIDTH, HEIGHT));
  widget_.PlaceWindow(QRect(200, 100, 400, 300), false, WHITE);
  EXPECT_EQ(widget_.pos(), QPoint(200, 100));
}

TEST_F(PlaceWindowTest, StaysOnTheScreen) {
  Build("");
  const QRect screen = ScreenGeometry();
  // QRect right() and bottom() are inclusive. A 60x40 window placed at this area's top-left would
  // run off the screen, so it is pulled back until its right edge sits on screen.right(). For
  // example, a 1920-wide screen at x 0 gives x = 1919 + 1 - 60 = 1860.
  widget_.PlaceWindow(QRect(screen.right() - 20, screen.bottom() - 10, 20, 10), false, WHITE);
  EXPECT_EQ(widget_.pos(), QPoint(screen.right() + 1 - WIDTH, screen.bottom() + 1 - HEIGHT));
}

TEST_F(PlaceWindowTest, EmptyAreaLeavesTheWindowWhereItIs) {
  Build("Mask=mask.bmp\n");
  widget_.move(33, 44);
  // A width of zero is an empty area.
  widget_.PlaceWindow(QRect(200, 100, 0, 300), true, WHITE);
  EXPECT_EQ(widget_.pos(), QPoint(33, 44));
  // The shape is given all the same.
  EXPECT_FALSE(widget_.mask().contains(IN_MASK_CORNER));
}

}  // namespace
}  // namespace r36

/*
 * Tests SkinWidget as the window a skin draws on. SetUp writes three solid 60x40 bitmaps and a
 * mask keyed white in its corners, then loads them through a screen ini with one control named Ok
 * near the middle. It builds a TSkin whose event callback appends the fired control's name to
 * events_, and attaches that skin to the widget. Each test shows the window, sends mouse events
 * straight to it, and reads back grabbed pixels, the cursor shape or the window mask. TearDown
 * detaches the skin before the members are destroyed.
 */
#include "qt/skin_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <string>
#include <vector>

#include "qt/qt_host.h"
#include "qt/qt_text_renderer.h"
#include "skin/bmp_test_file.h"
#include "skin/skin_model.h"
#include "skin/skin_screen_loader.h"
#include "support/temp_folder.h"

namespace r36 {
namespace {

// All four pictures share this size, and the widget is expected to take it on.
constexpr int WIDTH = 60;
constexpr int HEIGHT = 40;
// B | G << 8 | R << 16, as the bitmap writer takes 24-bit samples.
constexpr std::uint32_t NORMAL = 0x204080;
// OVER and DOWN differ from NORMAL and from each other, so a single grabbed pixel tells which
// state picture is on screen.
constexpr std::uint32_t OVER = 0x30A030;
constexpr std::uint32_t DOWN = 0x2020C0;
// The mask key: ApplyMaskFile is given the same 0xFFFFFF.
constexpr std::uint32_t WHITE = 0xFFFFFF;

// Writes a picture at the writer's default of 24 bits, with every pixel set to the one sample.
void WriteFilled(const std::filesystem::path& path, std::uint32_t sample) {
  test::BmpFileLayout layout{.Width = WIDTH, .Height = HEIGHT};
  layout.Samples.assign(WIDTH * HEIGHT, sample);
  test::WriteBytes(path, test::WriteBmpFile(layout));
}

// The mask keeps a disc-like shape: white (the key) in the four corners.
void WriteMask(const std::filesystem::path& path) {
  test::BmpFileLayout layout{.Width = WIDTH, .Height = HEIGHT};
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x) {
      // Four 10x10 squares are keyed. For example (2,2) and (59,39) fall in corners, while (30,2)
      // and (59,20) do not.
      const bool corner = (x < 10 || x >= WIDTH - 10) && (y < 10 || y >= HEIGHT - 10);
      layout.Samples.push_back(corner ? WHITE : 0);
    }
  test::WriteBytes(path, test::WriteBmpFile(layout));
}

class SkinWidgetTest : public testing::Test {
 protected:
  void SetUp() override {
    WriteFilled(folder_ / "normal.bmp", NORMAL);
    WriteFilled(folder_ / "over.bmp", OVER);
    WriteFilled(folder_ / "down.bmp", DOWN);
    WriteMask(folder_ / "mask.bmp");
    // The Mask key gives SetUp the mask path it saves in mask_. The single BUTTONPOS entry is the
    // control the mouse tests aim at (30,20).
    folder_.WriteText("screen.ini",
                      "[SCREEN]\nNormal=normal.bmp\nOver=over.bmp\nDown=down.bmp\nMask=mask.bmp\n"
                      "[BUTTONPOS]\nb1=Ok,20,15,20,10\n");
    auto screen = LoadSkinScreen(folder_ / "screen.ini");
    ASSERT_TRUE(screen) << screen.ErrorText();
    mask_ = screen.Value().File.Pictures.Mask;
    // The widget is the draw target. The callback records each fired control in order, so events_
    // shows both how many events fired and which ones.
    SkinEnvironment environment{&host_, &widget_, &text_,
                                [this](TSkin&, TSkinButton& button) { events_.push_back(button.Name); }};
    auto skin = TSkin::Create(std::move(screen.Value().File), std::move(screen.Value().Pictures), environment);
    ASSERT_TRUE(skin) << skin.ErrorText();
    skin_ = std::move(skin).Value();
    // From here on, the widget draws this skin and routes mouse input to it.
    widget_.AttachSkin(skin_.get());
  }
  // skin_ is declared after widget_, so it is destroyed first. Detaching here means the widget
  // never holds a pointer to a freed TSkin.
  void TearDown() override { widget_.AttachSkin(nullptr); }

  void ShowActive() {
    widget_.show();
    widget_.activateWindow();
    // Grabs and events are only checked once the window is active; otherwise the test stops here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&widget_));
  }

  // Sent straight to the window: a move through the X server would arrive at some later
  // turn of the event loop.
  void MoveTo(QPoint pos) {
    // The move carries whatever buttons the application currently reports as held, so a move after
    // a press is seen as a drag.
    QMouseEvent move(QEvent::MouseMove, pos, widget_.mapToGlobal(pos), Qt::NoButton, QGuiApplication::mouseButtons(),
                     Qt::NoModifier);
    QApplication::sendEvent(&widget_, &move);
  }

  // The pixel the window shows, as B | G << 8 | R << 16.
  std::uint32_t Shown(int x, int y) {
    // grab() renders the widget itself, so the pixel is what the skin painted. It is then repacked
    // to the same B | G << 8 | R << 16 order as the constants.
    const QRgb rgb = widget_.grab().toImage().pixel(x, y);
    return static_cast<std::uint32_t>(qBlue(rgb) | qGreen(rgb) << 8 | qRed(rgb) << 16);
  }

  test::TempFolder folder_;
  QtHost host_;
  QtTextRenderer text_;
  SkinWidget widget_;
  std::unique_ptr<TSkin> skin_;
  std::string mask_;
  std::vector<std::string> events_;
};

// With no mask applied, both a corner pixel and a middle pixel show the normal picture.
TEST_F(SkinWidgetTest, ShowsTheNormalPictureAtItsSize) {
  ShowActive();
  EXPECT_EQ(widget_.size(), QSize(WIDTH, HEIGHT));
  EXPECT_EQ(Shown(2, 2), NORMAL);
  EXPECT_EQ(Shown(30, 20), NORMAL);
}

// A dialog keeps a second screen for the same window; while another one is shown, its
// redraws stay off the window.
TEST_F(SkinWidgetTest, OnlyTheAttachedScreenDrawsOnTheWindow) {
  // In this screen the Normal picture is over.bmp, so its resting state shows OVER. It has no
  // controls and no mask.
  folder_.WriteText("other.ini", "[SCREEN]\nNormal=over.bmp\nOver=over.bmp\nDown=down.bmp\n[BUTTONPOS]\n");
  auto files = LoadSkinScreen(folder_ / "other.ini");
  ASSERT_TRUE(files) << files.ErrorText();
  auto other = TSkin::Create(std::move(files.Value().File), std::move(files.Value().Pictures),
                             SkinEnvironment{&host_, &widget_, &text_, {}});
  ASSERT_TRUE(other) << other.ErrorText();
  ShowActive();
  // The second skin redraws while detached, and the window still shows NORMAL. Only after
  // attaching does OVER appear.
  other.Value()->Present(true);
  EXPECT_EQ(Shown(2, 2), NORMAL);
  widget_.AttachSkin(other.Value().get());
  EXPECT_EQ(Shown(2, 2), OVER);
  // other is freed at the end of this body, before TearDown runs, so the widget must point back at
  // skin_ first.
  widget_.AttachSkin(skin_.get());
}

TEST_F(SkinWidgetTest, PressAndReleaseOverAControlFiresItsEventOnce) {
  ShowActive();
  // The move comes first so the control is hovered. The press then shows DOWN only inside the
  // control, with (5,5) still NORMAL, and nothing fires until the release.
  MoveTo(QPoint(30, 20));
  QTest::mousePress(&widget_, Qt::LeftButton, {}, QPoint(30, 20));
  EXPECT_EQ(Shown(30, 20), DOWN);
  EXPECT_EQ(Shown(5, 5), NORMAL);
  EXPECT_TRUE(events_.empty());
  QTest::mouseRelease(&widget_, Qt::LeftButton, {}, QPoint(30, 20));
  EXPECT_EQ(events_, std::vector<std::string>{"Ok"});
  // After the release the pointer is still over the control, so it returns to OVER rather than
  // NORMAL.
  EXPECT_EQ(Shown(30, 20), OVER);
}

TEST_F(SkinWidgetTest, ReleaseAwayFromThePressedControlFiresNothing) {
  ShowActive();
  // Here there is no hover first. The press is followed by a drag out to (5,35), and the release
  // there fires no event.
  QTest::mousePress(&widget_, Qt::LeftButton, {}, QPoint(30, 20));
  MoveTo(QPoint(5, 35));
  QTest::mouseRelease(&widget_, Qt::LeftButton, {}, QPoint(5, 35));
  EXPECT_TRUE(events_.empty());
}

TEST_F(SkinWidgetTest, HandCursorOnlyOverAControl) {
  ShowActive();
  MoveTo(QPoint(30, 20));
  EXPECT_EQ(widget_.cursor().shape(), Qt::PointingHandCursor);
  MoveTo(QPoint(5, 35));
  EXPECT_EQ(widget_.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(SkinWidgetTest, MaskCutsTheKeyColouredCornersOffTheWindow) {
  // The mask is applied before showing, with white as the key colour.
  widget_.ApplyMaskFile(mask_, 0xFFFFFF);
  ShowActive();
  const QRegion shape = widget_.mask();
  EXPECT_FALSE(shape.contains(QPoint(2, 2)));
  EXPECT_FALSE(shape.contains(QPoint(WIDTH - 1, HEIGHT - 1)));
  EXPECT_TRUE(shape.contains(QPoint(30, 2)));
  // A non-key pixel in the last column belongs to the window.
  EXPECT_TRUE(shape.contains(QPoint(WIDTH - 1, 20)));
  // The region differs from its own bounding rectangle, so the window is truly non-rectangular.
  EXPECT_NE(shape.boundingRect(), shape);
}

TEST_F(SkinWidgetTest, UnreadableMaskLeavesTheWindowRectangular) {
  // A valid mask shapes the window first, so the empty result shows that a failed load clears an
  // existing shape.
  widget_.ApplyMaskFile(mask_, 0xFFFFFF);
  widget_.ApplyMaskFile(folder_ / "missing.bmp", 0xFFFFFF);
  EXPECT_TRUE(widget_.mask().isEmpty());
}

}  // namespace
}  // namespace r36

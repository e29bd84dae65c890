// Leave detection on the virtual clock, and dragging the owner window by the picture.

#include <gtest/gtest.h>

#include "skin_screen_rig.h"

namespace r36 {
namespace {

using test::NORMAL;
using test::OVER;
using test::ScreenRig;

// The constructor hovers over Ok with the button up, which starts the leave timer before each
// test.
class LeaveTimerTest : public testing::Test {
 protected:
  LeaveTimerTest() : rig_("Ok,10,10,40,20\nOther,60,10,40,20") { rig_.Mouse(20, 20, false); }

  ScreenRig rig_;
};

// The timer checks every 100 ms of virtual time. At 100 the pointer is still on the image, so the
// next check falls at 200, and advancing 99 and then 1 reaches it.
TEST_F(LeaveTimerTest, APointerOffTheImageEndsTheHoverAtTheNextTick) {
  ASSERT_EQ(rig_.WorkAt(20, 20), OVER);
  EXPECT_TRUE(rig_.Skin->LeaveTimerRunning());
  rig_.Host.AdvanceBy(100);
  EXPECT_EQ(rig_.WorkAt(20, 20), OVER) << "the pointer is still on the image";
  rig_.Owner.PointerOnImage = false;
  rig_.Host.AdvanceBy(99);
  EXPECT_EQ(rig_.WorkAt(20, 20), OVER);
  rig_.Host.AdvanceBy(1);
  EXPECT_EQ(rig_.WorkAt(20, 20), NORMAL);
  EXPECT_EQ(rig_.Owner.Shown.ColorAt(20, 20), NORMAL) << "and the change is presented";
  EXPECT_FALSE(rig_.Skin->LeaveTimerRunning());
}

// Moving onto Other at 90 restarts the timer, so its check falls at 190, not at 100.
TEST_F(LeaveTimerTest, EveryChangeRestartsTheTimer) {
  rig_.Host.AdvanceBy(90);
  rig_.Mouse(70, 20, false);
  rig_.Owner.PointerOnImage = false;
  rig_.Host.AdvanceBy(10);
  EXPECT_EQ(rig_.WorkAt(70, 20), OVER);
  rig_.Host.AdvanceBy(90);
  EXPECT_EQ(rig_.WorkAt(70, 20), NORMAL);
}

// While the left button is held, each check keeps both the hover and the timer. The first check
// after release, at 600, ends the hover.
TEST_F(LeaveTimerTest, NothingHappensWhileTheButtonIsHeld) {
  rig_.Owner.PointerOnImage = false;
  rig_.Owner.LeftDown = true;
  rig_.Host.AdvanceBy(500);
  EXPECT_EQ(rig_.WorkAt(20, 20), OVER);
  EXPECT_TRUE(rig_.Skin->LeaveTimerRunning());
  rig_.Owner.LeftDown = false;
  rig_.Host.AdvanceBy(100);
  EXPECT_EQ(rig_.WorkAt(20, 20), NORMAL);
}

// Losing the foreground ends the hover at the next check even though the pointer is still on the
// image, and the timer stops.
TEST_F(LeaveTimerTest, AnotherWindowInFrontEndsTheHover) {
  rig_.Owner.Foreground = false;
  rig_.Host.AdvanceBy(100);
  EXPECT_EQ(rig_.WorkAt(20, 20), NORMAL);
  EXPECT_FALSE(rig_.Skin->LeaveTimerRunning());
}

// Owner.Cursor is in screen coordinates and the picture starts at screen (300, 400), so the window
// starts at (300, 400, 500, 500).
class DragTest : public testing::Test {
 protected:
  DragTest() : rig_("Ok,10,10,40,20") { rig_.Owner.Cursor = {400, 450}; }

  // Sets the screen cursor and sends the matching picture point, which is the screen point minus
  // (300, 400).
  void MoveCursor(int x, int y, bool down = true, bool foreground = true) {
    rig_.Owner.Cursor = {x, y};
    rig_.Mouse(x - 300, y - 400, down, foreground);
  }

  ScreenRig rig_;
};

// The window moves by the cursor's travel since the last move: (400, 450) to (410, 445) is (+10,
// -5), and (410, 445) to (320, 420) is (-90, -25).
TEST_F(DragTest, PressingOutsideTheControlsMovesTheWindowWithThePointer) {
  rig_.Mouse(100, 50, true);
  ASSERT_TRUE(rig_.Skin->Dragging());
  MoveCursor(410, 445);
  EXPECT_EQ(rig_.Owner.Window, (SkinRect{310, 395, 510, 495}));
  EXPECT_EQ(rig_.Owner.MovedNotices, 1);
  MoveCursor(410, 445);
  EXPECT_EQ(rig_.Owner.Moves, 1) << "no move without travel";
  MoveCursor(320, 420);
  EXPECT_EQ(rig_.WorkAt(20, 20), NORMAL) << "controls take no hover while the window is dragged";
  EXPECT_EQ(rig_.Owner.Window, (SkinRect{220, 370, 420, 470}));
  MoveCursor(320, 420, false);
  EXPECT_FALSE(rig_.Skin->Dragging());
  EXPECT_EQ(rig_.WorkAt(20, 20), OVER) << "the release goes on to the controls";
  EXPECT_EQ(rig_.Owner.Moves, 2);
}

// When the owner leaves the foreground during the move, the drag ends before the window is moved.
TEST_F(DragTest, LosingTheForegroundEndsTheDrag) {
  rig_.Mouse(100, 50, true);
  MoveCursor(420, 460, true, false);
  EXPECT_FALSE(rig_.Skin->Dragging());
  EXPECT_EQ(rig_.Owner.Moves, 0);
}

// A press on a control goes to the control, and once SetDraggable(false) is called a press on bare
// picture starts nothing.
TEST_F(DragTest, PressingAControlOrANonDraggableScreenDoesNotDrag) {
  rig_.Mouse(20, 20, true);
  EXPECT_FALSE(rig_.Skin->Dragging());
  rig_.Mouse(20, 20, false);
  rig_.Skin->SetDraggable(false);
  rig_.Mouse(100, 50, true);
  EXPECT_FALSE(rig_.Skin->Dragging());
}

// Turning draggability off mid-drag stops the moves; StopDragging then ends the drag itself.
TEST_F(DragTest, ADragInProgressStopsMovingWhenTheScreenIsNoLongerDraggable) {
  rig_.Mouse(100, 50, true);
  rig_.Skin->SetDraggable(false);
  MoveCursor(420, 460);
  EXPECT_EQ(rig_.Owner.Moves, 0);
  rig_.Skin->StopDragging();
  EXPECT_FALSE(rig_.Skin->Dragging());
}

}  // namespace
}  // namespace r36

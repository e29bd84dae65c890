// The light-synchronisation dialog on its desktop window: the panel and bar over their
// controls, a click on the panel that becomes the previewed colour a moment later, the
// colour edit boxes, and a picture of the screen.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>
#include <QTest>
#include <vector>

#include "app/dialogs/light_sync_dialog.h"
#include "qt/dialog_test_rig.h"
#include "qt/dialog_window.h"

namespace r36 {
namespace {

// Builds the light-sync dialog on its own DialogWindow and records each colour the dialog sends
// for preview.
class LightSyncWindowTest : public test::DialogTest {
 protected:
  // The dialog is told both zones exist; each test's settings then pick which of them are on.
  LightSyncWindowTest() { dialog_.SetZones(ZONE_KEYBOARD | ZONE_MOUSE); }
  // The control must exist in the skin; its rectangle is used in the dialog's own coordinates,
  // where the panel and bar are placed.
  static QRect ControlRect(SkinDialog& dialog, std::string_view control) {
    const SkinRect area = dialog.Skin()->FindButton(control)->MainArea.Rect();
    return {area.Left, area.Top, area.Width(), area.Height()};
  }

  // No popup callback is given, since these tests open no menus.
  DialogWindow window_{[this] { return context_; }, {}};
  // Only calls that carry settings and a non-zero preview value are recorded, so the list holds
  // just the previewed colours.
  std::vector<std::uint32_t> previews_;
  // Declared after window_ and previews_ so both exist when the dialog is built. It takes host_,
  // the same host the rig gives the context as its timer host.
  TFormLightSync dialog_{window_, host_,
                         LightSyncSetup{R36_DEFAULT_SKINS_DIR "/",
                                        {},
                                        [this](const LightSyncSettings* settings, int, int preview, int) {
                                          if (settings != nullptr && preview != 0)
                                            previews_.push_back(settings->Color());
                                        },
                                        {}}};
};

TEST_F(LightSyncWindowTest, AClickOnThePanelIsPreviewedAndSaved) {
  LightSyncSettings settings = DefaultLightSyncSettings();
  // Only the keyboard zone is on, so the keyboard icon must show as checked.
  settings.SetZones(ZONE_KEYBOARD);
  WhenShown([&](SkinDialog& dialog) {
    ColourPanelWidget* panel = window_.Panel();
    ColourPanelWidget* bar = window_.PanelBar();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(ControlRect(dialog, "color_select").contains(panel->geometry()));
    EXPECT_TRUE(ControlRect(dialog, "color_select_bar").contains(bar->geometry()));
    EXPECT_TRUE(panel->isVisible() && panel->isEnabled());
    QLineEdit* blue = window_.Field(BLUE_FIELD.Name);
    ASSERT_NE(blue, nullptr);
    // The default settings give a blue of 255, and the box is centred.
    EXPECT_EQ(blue->text(), QStringLiteral("255"));
    EXPECT_EQ(blue->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_TRUE(dialog.Skin()->IsButtonChecked("Device Icon Keyboard"));

    // The top right corner: the brightest red.
    const QRect area = panel->ColourArea();
    // The area's right edge is width - 1, so this click lands on its top-right pixel.
    QTest::mouseClick(panel, Qt::LeftButton, {}, area.topLeft() + QPoint(area.width() - 1, 0));
    EXPECT_EQ(window_.Field(RED_FIELD.Name)->text(), QStringLiteral("255")) << "the boxes follow at once";
    // The bar follows the panel at once, before any preview.
    EXPECT_EQ(bar->Colour(), panel->Colour()) << "the bar shows the picked hue";
    // The preview comes later than the click, so the test polls for it instead of checking once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !previews_.empty() && previews_.back() == 0x000000FFu; }))
        << "previewed a moment later";
    SaveScreenshot(dialog, QStringLiteral("light_sync"));
    // Ok ends the modal loop and keeps the picked colour.
    Click(dialog, "Ok");
  });
  EXPECT_EQ(dialog_.Execute(LIGHT_SYNC_SKIN, settings), DIALOG_OK);
  // Execute writes the picked colour back into the settings it was given.
  EXPECT_EQ(settings.Color(), 0x000000FFu);
  EXPECT_EQ(window_.Panel(), nullptr) << "the panel goes with the window";
}

// Tab reaches the panel and then its bar; the arrow keys move their markers a pixel and
// Page Down a tenth of the panel, each a pick that is previewed as the mouse's.
TEST_F(LightSyncWindowTest, ThePanelAndItsBarPickWithTheArrowKeys) {
  LightSyncSettings settings = DefaultLightSyncSettings();
  WhenShown([&](SkinDialog& dialog) {
    // Keys go to the active window's focus, so the window must be active before any Tab is sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ColourPanelWidget* panel = window_.Panel();
    ColourPanelWidget* bar = window_.PanelBar();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(panel)->role(), QAccessible::ColorChooser);
    // At most 80 Tabs so a focus order without the panel ends the loop instead of cycling forever.
    // Keys go to the focused widget, or to the dialog when nothing has focus.
    for (int i = 0; i < 80 && dialog.focusWidget() != panel; ++i)
      QTest::keyClick(dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog, Qt::Key_Tab);
    ASSERT_EQ(dialog.focusWidget(), panel) << "the panel is a place of the order";

    const QRect area = panel->ColourArea();
    // The marker's position is read back from the colour, so the moves can be checked as pixel
    // offsets.
    const SkinPoint start = PanelPoint(panel->Colour(), area.width(), area.height());
    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Left, Qt::Key_Up, Qt::Key_PageDown}) QTest::keyClick(panel, key);
    const SkinPoint moved = PanelPoint(panel->Colour(), area.width(), area.height());
    // Two Left presses, one pixel each.
    EXPECT_EQ(moved.X, start.X - 2);
    // Up moves one row up, Page Down a tenth of the height, and the result stops at the last row.
    // With a height of 200 and a start row of 50 the marker ends at 50 - 1 + 20 = 69.
    EXPECT_EQ(moved.Y, std::min(start.Y - 1 + area.height() / 10, area.height() - 1));
    EXPECT_EQ(bar->Colour(), panel->Colour());
    // A keyboard pick is previewed the same way as a mouse pick, after a delay.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !previews_.empty() && previews_.back() == RgbOf(panel->Colour()); }));

    // Tab goes from the panel straight to its bar.
    QTest::keyClick(panel, Qt::Key_Tab);
    ASSERT_EQ(dialog.focusWidget(), bar);
    const QRect barArea = bar->ColourArea();
    const int before = BarPoint(bar->Colour(), barArea.width(), barArea.height());
    QTest::keyClick(bar, Qt::Key_Down);
    // Down moves the bar marker one pixel, and the panel takes the bar's colour.
    EXPECT_EQ(BarPoint(bar->Colour(), barArea.width(), barArea.height()), before + 1);
    EXPECT_EQ(panel->Colour(), bar->Colour());
    // Escape ends the dialog with a cancel, which Execute reports below.
    QTest::keyClick(bar, Qt::Key_Escape);
  });
  EXPECT_EQ(dialog_.Execute(LIGHT_SYNC_SKIN, settings), DIALOG_CANCEL);
}

}  // namespace
}  // namespace r36

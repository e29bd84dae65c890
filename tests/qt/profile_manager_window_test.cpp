// The profile manager on its desktop window: the two text fields over their controls, the
// name field focused with its text selected, Enter and Esc in a field, a press elsewhere in
// the window, and a picture of the screen.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <cstdlib>

#include "app/dialogs/profile_manager_dialog.h"
#include "qt/dialog_test_rig.h"
#include "qt/dialog_window.h"

namespace r36 {
namespace {

// Builds the dialog over a block whose profiles are named by index, so j = 1 gives u'1' + 1, that
// is "PROFILE2". Profile 1 also gets a program path and is the selected one, which is why the name
// field is expected to open on "PROFILE2".
class ProfileManagerWindowTest : public test::DialogTest {
 protected:
  ProfileManagerWindowTest() {
    for (int j = 0; j < PROFILE_COUNT; ++j)
      block_.SetName(j, u"PROFILE" + std::u16string(1, static_cast<char16_t>(u'1' + j)));
    block_.SetPath(1, u"/opt/game/bin/game");
    block_.SetSelected(1);
  }

  // Looks up the edit field laid over a control by the description's name. A missing field is
  // recorded as a failure and then aborts, since the method returns a reference and has nothing to
  // return.
  QLineEdit& Field(const FieldDescription& field) {
    QLineEdit* edit = window_.Field(field.Name);
    if (edit == nullptr) {
      ADD_FAILURE() << "no field " << field.Name;
      std::abort();
    }
    return *edit;
  }
  // Turns the skin control's edge-based area into Qt's left, top, width, height form, in the
  // dialog's own coordinates, so it can hold the field geometry and give a click point.
  static QRect ControlRect(SkinDialog& dialog, std::string_view control) {
    const SkinRect area = dialog.Skin()->FindButton(control)->MainArea.Rect();
    return {area.Left, area.Top, area.Width(), area.Height()};
  }
  // A press and release of `button` in the window at the centre of `control`, through Qt.
  static void MouseAt(SkinDialog& dialog, std::string_view control, Qt::MouseButton button) {
    QTest::mouseClick(&dialog, button, {}, ControlRect(dialog, control).center());
  }

  // The lambda reads context_ each time it is called. window_ is declared before dialog_ so that
  // it is already built when dialog_ is handed it.
  DialogWindow window_{[this] { return context_; }, {}};
  TFormProfileManager dialog_{window_, ProfileManagerSetup{R36_DEFAULT_SKINS_DIR "/", {}, {}, {}, {}, {}, {}}};
  ProfileBlock block_;
};

TEST_F(ProfileManagerWindowTest, EnterKeepsEscRestoresAndAPressElsewhereEndsTheEdit) {
  // These checks run on the shown dialog; Execute below is what shows it, and it returns once the
  // press on Ok closes it.
  WhenShown([&](SkinDialog& dialog) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QLineEdit& name = Field(NAME_FIELD);
    QLineEdit& program = Field(PROGRAM_FIELD);
    EXPECT_TRUE(ControlRect(dialog, "Profile name").contains(name.geometry()));
    EXPECT_TRUE(ControlRect(dialog, "Gaming path to executeable").contains(program.geometry()));
    EXPECT_EQ(dialog.focusWidget(), &name);
    // Waits rather than checking at once, since the name is selected only after the window is up.
    EXPECT_TRUE(QTest::qWaitFor([&] { return name.selectedText() == QStringLiteral("PROFILE2"); }))
        << "the name is selected once the window is up";
    EXPECT_EQ(program.text(), QStringLiteral("/opt/game/bin/game"));
    EXPECT_EQ(name.maxLength(), 20);
    EXPECT_EQ(program.maxLength(), 520);

    // Typing over the selected name and then pressing Esc must bring back the stored name.
    QTest::keyClicks(&name, QStringLiteral("Racing"));
    QTest::keyClick(&name, Qt::Key_Escape);
    EXPECT_EQ(name.text(), QStringLiteral("PROFILE2"));
    EXPECT_TRUE(dialog.isVisible()) << "Esc in a field does not close the dialog";
    name.selectAll();
    QTest::keyClicks(&name, QStringLiteral("Racing"));
    QTest::keyClick(&name, Qt::Key_Return);
    EXPECT_EQ(CaptionOf(dialog, "Profile2"), u"Racing");

    // The left press on the caption commits the typed path to the working block. The right press
    // then drops the "-old" typed after it and restores the committed text.
    program.setFocus();
    program.selectAll();
    QTest::keyClicks(&program, QStringLiteral("/usr/games/racer"));
    MouseAt(dialog, "Caption Profile List", Qt::LeftButton);
    EXPECT_EQ(dialog_.WorkingBlock().Path(1), u"/usr/games/racer") << "a left press elsewhere keeps the text";
    QTest::keyClicks(&program, QStringLiteral("-old"));
    MouseAt(dialog, "Caption Profile List", Qt::RightButton);
    EXPECT_EQ(program.text(), QStringLiteral("/usr/games/racer")) << "a right press elsewhere restores it";

    // The " 2" is typed but not ended with Return, so only the press on Ok can carry it into the
    // name checked after Execute.
    QTest::keyClicks(&name, QStringLiteral(" 2"));
    SaveScreenshot(dialog, QStringLiteral("profile_manager"));
    MouseAt(dialog, "Ok", Qt::LeftButton);
  });
  EXPECT_EQ(dialog_.Execute(PROFILE_MANAGER_SKIN, &block_, {}), DIALOG_OK);
  EXPECT_EQ(block_.Name(1), u"Racing 2") << "the press on Ok ends the edit first";
  EXPECT_EQ(block_.Path(1), u"/usr/games/racer");
  EXPECT_EQ(window_.Window(), nullptr);
}

// A keyboard user leaves a field with Tab where a mouse user clicks elsewhere: the text is
// kept either way, and Ok by keyboard hands it back.
TEST_F(ProfileManagerWindowTest, TabOutOfAFieldKeepsItsText) {
  WhenShown([&](SkinDialog& dialog) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QLineEdit& name = Field(NAME_FIELD);
    QLineEdit& program = Field(PROGRAM_FIELD);
    name.setFocus();
    name.selectAll();
    QTest::keyClicks(&name, QStringLiteral("Racing"));
    QTest::keyClick(&name, Qt::Key_Tab);
    EXPECT_NE(dialog.focusWidget(), &name);
    EXPECT_EQ(CaptionOf(dialog, "Profile2"), u"Racing");
    program.setFocus();
    program.selectAll();
    QTest::keyClicks(&program, QStringLiteral("/usr/games/racer"));
    QTest::keyClick(&program, Qt::Key_Backtab);
    EXPECT_EQ(dialog_.WorkingBlock().Path(1), u"/usr/games/racer");
    // Presses Tab at most 12 times, until the skin's Ok control reports focus. Each key goes to
    // the focused widget, or to the dialog when none has focus; Return then presses Ok.
    for (int i = 0; i < 12 && !dialog.Skin()->FindButton("Ok")->Focused; ++i)
      QTest::keyClick(dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog, Qt::Key_Tab);
    QTest::keyClick(&dialog, Qt::Key_Return);
  });
  EXPECT_EQ(dialog_.Execute(PROFILE_MANAGER_SKIN, &block_, {}), DIALOG_OK);
  EXPECT_EQ(block_.Name(1), u"Racing");
  EXPECT_EQ(block_.Path(1), u"/usr/games/racer");
}

}  // namespace
}  // namespace r36

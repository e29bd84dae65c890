// Skinned dialogs by keyboard alone, on a real X server: the keys reach the dialog's controls
// in the skin window's order, the edit fields laid over controls take their places in it,
// and Escape is the screen's Cancel.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>
#include <QTest>
#include <map>
#include <vector>

#include "qt/dialog_test_rig.h"
#include "qt/message_box.h"
#include "qt/text_entry_dialog.h"
#include "text/text_ids.h"

namespace r36 {
namespace {

using test::DialogTest;

struct KeysCase {
  const char* Label;
  std::vector<Qt::Key> Keys;
  int Expected;
};

class MessageBoxKeysTest : public DialogTest, public testing::WithParamInterface<KeysCase> {};

// The question's places are Exit (at the top), then Ok and Cancel.
TEST_P(MessageBoxKeysTest, KeysGiveTheAnswerOfTheControlTheyReach) {
  WhenShown([](SkinDialog& dialog) {
    for (const Qt::Key key : GetParam().Keys) QTest::keyClick(&dialog, key);
  });
  EXPECT_EQ(ShowMessageBox(context_, MESSAGE_SKIN, u"Delete the macro?", u"Macro", u""), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MessageBoxKeysTest,
    testing::Values(KeysCase{"TabReturnIsExit", {Qt::Key_Tab, Qt::Key_Return}, DIALOG_CANCEL},
                    KeysCase{"TwoTabsSpaceIsOk", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space}, DIALOG_OK},
                    KeysCase{"BacktabEnterIsCancel", {Qt::Key_Backtab, Qt::Key_Enter}, DIALOG_CANCEL},
                    KeysCase{"TabsWrapAround",
                             {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space},
                             DIALOG_OK},
                    KeysCase{"EscapeIsCancel", {Qt::Key_Escape}, DIALOG_CANCEL}),
    [](const testing::TestParamInfo<KeysCase>& param) { return std::string(param.param.Label); });

TEST_F(DialogTest, ReturnWithoutTabClicksNothing) {
  WhenShown([](SkinDialog& dialog) {
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible()) << "no control has the focus before Tab";
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  EXPECT_EQ(ShowMessageBox(context_, MESSAGE_SKIN, u"Delete the macro?", u"Macro", u""), DIALOG_CANCEL);
}

TEST_F(DialogTest, TabGoesIntoTheTextFieldAndOnToOk) {
  TextEntryRequest request{std::string(SEND_STRING_SKIN), u"", u"", u"Assign a string", u"", u""};
  WhenShown([](SkinDialog& dialog) {
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("TntEditExeName"));
    ASSERT_NE(field, nullptr);
    // Keys go to the window's focus widget; the test sends them there itself, since the
    // window need not be active on a desktop without a window manager.
    for (int i = 0; i < 6 && dialog.focusWidget() != field; ++i)
      QTest::keyClick(dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog, Qt::Key_Tab);
    ASSERT_EQ(dialog.focusWidget(), field) << "the field takes its place in the order";
    EXPECT_FALSE(field->accessibleName().isEmpty());
    QTest::keyClicks(field, QStringLiteral("gg"));
    // From the field Tab goes on to the controls after it: Ok comes first.
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(dialog.focusWidget(), &dialog);
    QTest::keyClick(&dialog, Qt::Key_Return);
  });
  EXPECT_EQ(EditText(context_, request), DIALOG_OK);
  EXPECT_EQ(request.Text, u"gg");
}

// What a screen reader finds on a dialog: the window named by its title, each control with
// its role and name, and the edit field in the place of the control it lies over.
TEST_F(DialogTest, ScreenReadersFindTheDialogsControls) {
  TextEntryRequest request{std::string(SEND_STRING_SKIN), u"", u"", u"Assign a string", u"", u""};
  WhenShown([](SkinDialog& dialog) {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&dialog);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Assign a string"));
    std::map<QString, QAccessibleInterface*> shown;
    for (int i = 0; i < window->childCount(); ++i) {
      QAccessibleInterface* child = window->child(i);
      ASSERT_NE(child, nullptr);
      EXPECT_EQ(window->indexOfChild(child), i);
      if (!child->state().invisible) shown[child->text(QAccessible::Name)] = child;
    }
    ASSERT_TRUE(shown.contains(QStringLiteral("OK")));
    EXPECT_EQ(shown[QStringLiteral("OK")]->role(), QAccessible::Button);
    EXPECT_EQ(shown[QStringLiteral("Assign a string")]->role(), QAccessible::StaticText);
    // The field is named after the control it lies over, and speaks for it alone.
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("TntEditExeName"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->accessibleName(), QStringLiteral("Gaming path to executeable"));
    ASSERT_TRUE(shown.contains(field->accessibleName()));
    EXPECT_EQ(shown[field->accessibleName()]->role(), QAccessible::EditableText);
    shown[QStringLiteral("OK")]->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  });
  EXPECT_EQ(EditText(context_, request), DIALOG_OK);
}

}  // namespace
}  // namespace r36

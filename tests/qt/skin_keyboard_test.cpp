// Skinned dialogs by keyboard alone, on a real X server: the keys reach the dialog's controls
// in the skin window's order, the edit fields laid over controls take their places in it,
// and Escape is the screen's Cancel.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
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

}  // namespace
}  // namespace r36

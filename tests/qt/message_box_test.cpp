/*
 * Shows message and notice boxes through ShowMessageBox with the rig's context, and checks what
 * each control answers, the texts, the placement and mask, and the open and close notices. Each
 * test queues its action with WhenShown before the call, because ShowMessageBox only returns when
 * the box's modal loop ends. The context's ModalNotify records a notice into notices_ when the box
 * opens and another when it closes. WhenShown copies that record, so a test can tell what was told
 * while the box stood open.
 */
#include "qt/message_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "qt/dialog_test_rig.h"
#include "text/text_ids.h"

namespace r36 {
namespace {

using test::DialogTest;
using test::MAIN_WINDOW;

// One row of the parameterised test: a test-name label, the skin to show, the control to click,
// and the answer expected.
struct AnswerCase {
  const char* Label;
  std::string_view SkinFile;
  const char* Control;
  int Expected;
};

// Joins the rig's fixture with gtest parameters so each AnswerCase runs as its own test.
class MessageBoxAnswerTest : public DialogTest, public testing::WithParamInterface<AnswerCase> {};

TEST_P(MessageBoxAnswerTest, ControlGivesTheAnswer) {
  // GetParam is static, so the lambda needs no capture.
  WhenShown([](SkinDialog& dialog) { Click(dialog, GetParam().Control); });
  EXPECT_EQ(ShowMessageBox(context_, GetParam().SkinFile, u"Delete the macro?", u"Macro", u""), GetParam().Expected);
  // While the box is shown, only the open notice has been sent; the close notice follows when it
  // ends.
  EXPECT_EQ(noticesWhileShown_, std::vector<bool>{true});
  EXPECT_EQ(notices_, (std::vector<bool>{true, false}));
}

// Three controls on the question box and two on the notice box; Cancel and Exit both answer
// DIALOG_CANCEL.
INSTANTIATE_TEST_SUITE_P(Controls, MessageBoxAnswerTest,
                         testing::Values(AnswerCase{"QuestionOk", MESSAGE_SKIN, "Ok", DIALOG_OK},
                                         AnswerCase{"QuestionCancel", MESSAGE_SKIN, "Cancel", DIALOG_CANCEL},
                                         AnswerCase{"QuestionExit", MESSAGE_SKIN, "Exit", DIALOG_CANCEL},
                                         AnswerCase{"NoticeOk", MESSAGE_HINT_SKIN, "Ok", DIALOG_OK},
                                         AnswerCase{"NoticeExit", MESSAGE_HINT_SKIN, "Exit", DIALOG_CANCEL}),
                         [](const testing::TestParamInfo<AnswerCase>& param) {
                           // The label becomes the test's name suffix.
                           return std::string(param.param.Label);
                         });

// The title, message, second message and button captions come from the call's arguments and the
// English texts.
TEST_F(DialogTest, MessageBoxShowsItsTextsCentredOverTheMainWindow) {
  WhenShown([](SkinDialog& dialog) {
    EXPECT_EQ(CaptionOf(dialog, "Caption Title"), u"Firmware");
    EXPECT_EQ(CaptionOf(dialog, "Caption Message"), u"Update the firmware now?");
    EXPECT_EQ(CaptionOf(dialog, "Caption Message1"), u"Do not unplug the keyboard.");
    EXPECT_EQ(CaptionOf(dialog, "Ok"), u"OK");
    EXPECT_EQ(CaptionOf(dialog, "Cancel"), u"CANCEL");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    const Picture& work = dialog.Skin()->WorkPicture();
    EXPECT_EQ(dialog.size(), QSize(work.Width, work.Height));
    // The box is centred on the main window rectangle. With that rectangle at 100,80 sized 800x600
    // and a 400x200 work picture, the box sits at (300, 280).
    EXPECT_EQ(dialog.pos(), MAIN_WINDOW.topLeft() + QPoint((MAIN_WINDOW.width() - work.Width) / 2,
                                                           (MAIN_WINDOW.height() - work.Height) / 2));
    // The mask's white corners are cut off the window.
    EXPECT_FALSE(dialog.mask().isEmpty());
    // The corner pixel is outside the mask, while the centre is inside.
    EXPECT_FALSE(dialog.mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(dialog.mask().contains(QPoint(work.Width / 2, work.Height / 2)));
    SaveScreenshot(dialog, QStringLiteral("dialog_message_box"));
    Click(dialog, "Ok");
  });
  EXPECT_EQ(
      ShowMessageBox(context_, MESSAGE_SKIN, u"Update the firmware now?", u"Firmware", u"Do not unplug the keyboard."),
      DIALOG_OK);
  // The screen is freed when the box closes.
  for (QWidget* window : QApplication::topLevelWidgets()) EXPECT_FALSE(window->isVisible());
}

TEST_F(DialogTest, NoticeBoxOffersOnlyOk) {
  WhenShown([](SkinDialog& dialog) {
    EXPECT_EQ(dialog.Skin()->FindButton("Cancel"), nullptr);
    EXPECT_EQ(CaptionOf(dialog, "Ok"), u"OK");
    SaveScreenshot(dialog, QStringLiteral("dialog_notice_box"));
    Click(dialog, "Ok");
  });
  // The notice skin has no Cancel control, so Ok is the only answer offered.
  EXPECT_EQ(ShowMessageBox(context_, MESSAGE_HINT_SKIN, u"The profile was saved.", u"Profile", u""), DIALOG_OK);
}

TEST_F(DialogTest, EmptyTitleShowsWarningInTheChosenLanguage) {
  // The language is chosen before the box is built, so its texts come out in that language.
  SelectLanguage(LANGUAGE_CHINESE_SIMPLIFIED);
  const std::u16string warning = GetText(TEXT_WARNING);
  ASSERT_FALSE(warning.empty());
  // The text must differ from the English one, or the test could not tell which language was used.
  ASSERT_NE(warning, u"Warning!");
  WhenShown([&warning](SkinDialog& dialog) {
    EXPECT_EQ(CaptionOf(dialog, "Caption Title"), warning);
    EXPECT_EQ(CaptionOf(dialog, "Ok"), GetText(TEXT_OK));
    Click(dialog, "Cancel");
  });
  // An empty title makes the box show the warning text as its title.
  EXPECT_EQ(ShowMessageBox(context_, MESSAGE_SKIN, u"?", u"", u""), DIALOG_CANCEL);
}

// Without the skin no window appears, yet the open and close notices are still sent in pairs.
TEST_F(DialogTest, MissingSkinFileAnswersTwoWithoutShowingAWindow) {
  // A window would wait for an answer that nobody gives; the call must come back by itself.
  EXPECT_EQ(ShowMessageBox(context_, "skin_missing.ini", u"Delete?", u"", u""), DIALOG_CANCEL);
  EXPECT_EQ(notices_, (std::vector<bool>{true, false}));
  for (QWidget* window : QApplication::topLevelWidgets()) EXPECT_FALSE(window->isVisible());
}

TEST_F(DialogTest, MouseClickThroughTheWindowAnswers) {
  WhenShown([](SkinDialog& dialog) {
    // Real mouse events reach only an active window; if it never becomes active, the step records
    // why and finishes the dialog so the call still returns.
    if (!QTest::qWaitForWindowActive(&dialog)) {
      ADD_FAILURE() << "the box did not become the active window";
      dialog.Finish(DIALOG_CANCEL);
      return;
    }
    // The skin's control rectangle is in the dialog's own coordinates, which is what QTest's mouse
    // functions take.
    const SkinRect ok = dialog.Skin()->FindButton("Ok")->MainArea.Rect();
    const QPoint centre(ok.Left + ok.Width() / 2, ok.Top + ok.Height() / 2);
    // The pointer is moved first, so the press lands where it already is.
    QTest::mouseMove(&dialog, centre);
    QTest::mouseClick(&dialog, Qt::LeftButton, {}, centre);
  });
  EXPECT_EQ(ShowMessageBox(context_, MESSAGE_SKIN, u"Delete?", u"", u""), DIALOG_OK);
}

TEST_F(DialogTest, EscapeAnswersTwo) {
  // Escape on the box itself ends it as a cancel.
  WhenShown([](SkinDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
  EXPECT_EQ(ShowMessageBox(context_, MESSAGE_SKIN, u"Delete?", u"", u""), DIALOG_CANCEL);
}

}  // namespace
}  // namespace r36

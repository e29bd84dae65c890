/*
 * Tests EditText, the skinned text-entry dialog. Each test builds a TextEntryRequest and registers
 * through WhenShown a callback that inspects and drives the SkinDialog once it is up. It then
 * checks the returned DIALOG_OK or DIALOG_CANCEL and what the request's Text and NameText hold
 * afterwards. The cases cover captions and placing the field over the skin's text area, the length
 * limit on set, pasted and initial text, the Cancel and Exit controls, a browse control backed by
 * a FileChooser, Escape restoring the last committed text, an optional name field, and a missing
 * skin file.
 */
#include "qt/text_entry_dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "qt/dialog_test_rig.h"
#include "support/temp_folder.h"
#include "text/text_ids.h"

namespace r36 {
namespace {

class TextEntryTest : public test::DialogTest {
 protected:
  // Every request starts with the "Launch Program" title and the two hint texts. Tests that need
  // other wording overwrite Title or Hint afterwards.
  TextEntryRequest Request(std::string_view skinFile, std::u16string text) {
    return TextEntryRequest{std::string(skinFile),
                            u"",
                            std::move(text),
                            u"Launch Program",
                            GetText(TEXT_ENTER_OR_SELECT_PROGRAM),
                            GetText(TEXT_THIS_FUNCTION_WORKS_WHEN_QLUMEN)};
  }

  // ASSERT_* cannot be used in a function that returns a reference. A missing field is therefore
  // recorded with ADD_FAILURE and the process stops, instead of dereferencing null.
  static QLineEdit& Field(SkinDialog& dialog, const char* name = "TntEditExeName") {
    auto* field = dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
    if (field == nullptr) {
      ADD_FAILURE() << "no field " << name;
      std::abort();
    }
    return *field;
  }
};

TEST_F(TextEntryTest, LaunchDialogShowsTheFieldOverTheSkinsTextArea) {
  TextEntryRequest request = Request(LAUNCH_PROGRAM_SKIN, u"/usr/bin/steam");
  WhenShown([](SkinDialog& dialog) {
    EXPECT_EQ(CaptionOf(dialog, "Caption Title"), u"Launch Program");
    EXPECT_EQ(CaptionOf(dialog, "Hint Caption"), GetText(TEXT_ENTER_OR_SELECT_PROGRAM));
    EXPECT_EQ(CaptionOf(dialog, "Hint1 Caption"), GetText(TEXT_THIS_FUNCTION_WORKS_WHEN_QLUMEN));
    EXPECT_EQ(CaptionOf(dialog, "Ok"), u"OK");
    QLineEdit& field = Field(dialog);
    EXPECT_EQ(field.text(), QStringLiteral("/usr/bin/steam"));
    EXPECT_TRUE(field.isVisible());
    EXPECT_EQ(field.contextMenuPolicy(), Qt::NoContextMenu);
    // The text area is the skin control named below. The field's whole geometry must lie inside
    // that control's TextRect.
    const TSkinButton& area = *dialog.Skin()->FindButton("Gaming path to executeable");
    const SkinRect text = area.TextRect;
    EXPECT_TRUE(QRect(text.Left, text.Top, text.Width(), text.Height()).contains(field.geometry()));
    // The field blends in: the skin's text colour on the colour the screen shows there.
    const QRgb under = dialog.Image().pixel(text.Left + text.Width() / 2, text.Top + text.Height() / 2);
    EXPECT_EQ(field.palette().color(QPalette::Base).rgb(), under);
    // The font colour keeps red in the low byte. For example, ink 0x0000FF becomes QColor(255, 0,
    // 0).
    const std::uint32_t ink = area.Fonts[STATE_NORMAL].Color;
    EXPECT_EQ(field.palette().color(QPalette::Text),
              QColor(static_cast<int>(ink & 0xFF), static_cast<int>(ink >> 8 & 0xFF), static_cast<int>(ink >> 16)));
    EXPECT_FALSE(area.Enabled);
    // The launch skin has no place for a name.
    EXPECT_FALSE(Field(dialog, "TntEditName").isVisible());
    SaveScreenshot(dialog, QStringLiteral("dialog_launch_program"));
    Click(dialog, "Ok");
  });
  // The field was left as given, so OK hands back the original path.
  EXPECT_EQ(EditText(context_, request), DIALOG_OK);
  EXPECT_EQ(request.Text, u"/usr/bin/steam");
  EXPECT_EQ(notices_, (std::vector<bool>{true, false}));
}

TEST_F(TextEntryTest, StringDialogHasNoBrowseButton) {
  // An empty starting text checks that typed text reaches the request on OK.
  TextEntryRequest request = Request(SEND_STRING_SKIN, u"");
  request.Title = u"Assign a string";
  request.Hint = GetText(TEXT_PLEASE_ENTER_THE_STRING);
  WhenShown([](SkinDialog& dialog) {
    // FindButton answers nullptr for a control the skin does not have.
    EXPECT_EQ(dialog.Skin()->FindButton("browser"), nullptr);
    Field(dialog).setText(QStringLiteral("gg wp"));
    SaveScreenshot(dialog, QStringLiteral("dialog_send_string"));
    Click(dialog, "Ok");
  });
  EXPECT_EQ(EditText(context_, request), DIALOG_OK);
  EXPECT_EQ(request.Text, u"gg wp");
}

// The starting 600 units are already clipped when the dialog opens. The insert of another 600 is
// clipped the same way, and the request receives the clipped text.
TEST_F(TextEntryTest, FieldKeepsTheFirst520Units) {
  TextEntryRequest request = Request(SEND_STRING_SKIN, std::u16string(600, u'a'));
  WhenShown([](SkinDialog& dialog) {
    QLineEdit& field = Field(dialog);
    EXPECT_EQ(field.text().size(), TEXT_ENTRY_MAX_LENGTH);
    // A paste goes through the same insertion.
    field.clear();
    field.insert(QString(600, QLatin1Char('b')));
    EXPECT_EQ(field.text(), QString(TEXT_ENTRY_MAX_LENGTH, QLatin1Char('b')));
    Click(dialog, "Ok");
  });
  EXPECT_EQ(EditText(context_, request), DIALOG_OK);
  EXPECT_EQ(request.Text, std::u16string(TEXT_ENTRY_MAX_LENGTH, u'b'));
}

TEST_F(TextEntryTest, LimitNeverLeavesHalfACharacter) {
  // 519 units and a character of two units: the limit falls inside the character.
  TextEntryRequest request = Request(SEND_STRING_SKIN, std::u16string(519, u'a') + u"\U0001F600");
  WhenShown([](SkinDialog& dialog) { Click(dialog, "Ok"); });
  EXPECT_EQ(EditText(context_, request), DIALOG_OK);
  // The whole two-unit character is dropped, not only its second unit, so the text ends after the
  // 519 plain units.
  EXPECT_EQ(request.Text, std::u16string(519, u'a'));
}

// Clearing the field still answers DIALOG_OK, and the request takes the empty text instead of
// keeping the old path.
TEST_F(TextEntryTest, OkWithAnEmptyFieldAnswersOneWithEmptyText) {
  TextEntryRequest request = Request(LAUNCH_PROGRAM_SKIN, u"/usr/bin/steam");
  WhenShown([](SkinDialog& dialog) {
    Field(dialog).clear();
    Click(dialog, "Ok");
  });
  EXPECT_EQ(EditText(context_, request), DIALOG_OK);
  EXPECT_EQ(request.Text, u"");
}

// Label names the test instance; Control is the skin control clicked to close the dialog.
struct CancelCase {
  const char* Label;
  const char* Control;
};

class TextEntryCancelTest : public TextEntryTest, public testing::WithParamInterface<CancelCase> {};

// The field is edited before closing, so the unchanged Text shows that the edit is thrown away.
// GetParam is static in gtest, which lets the capture-less lambda call it.
TEST_P(TextEntryCancelTest, LeavesTheRequestUnchanged) {
  TextEntryRequest request = Request(LAUNCH_PROGRAM_SKIN, u"/usr/bin/steam");
  WhenShown([](SkinDialog& dialog) {
    Field(dialog).setText(QStringLiteral("/usr/bin/other"));
    Click(dialog, GetParam().Control);
  });
  EXPECT_EQ(EditText(context_, request), DIALOG_CANCEL);
  EXPECT_EQ(request.Text, u"/usr/bin/steam");
}

// The generator turns Label into the test name's suffix, for example
// LeavesTheRequestUnchanged/Exit.
INSTANTIATE_TEST_SUITE_P(Controls, TextEntryCancelTest,
                         testing::Values(CancelCase{"Cancel", "Cancel"}, CancelCase{"Exit", "Exit"}),
                         [](const testing::TestParamInfo<CancelCase>& param) {
                           return std::string(param.param.Label);
                         });

// A Chosen of nullopt is the chooser returning nothing. Expected is the field text after the
// browse click and also the final request Text.
struct BrowseCase {
  const char* Label;
  std::optional<QString> Chosen;
  QString Expected;
};

class TextEntryBrowseTest : public TextEntryTest, public testing::WithParamInterface<BrowseCase> {};

TEST_P(TextEntryBrowseTest, ChosenFileReplacesTheField) {
  TextEntryRequest request = Request(LAUNCH_PROGRAM_SKIN, u"/usr/bin/steam");
  QString offered;
  // The chooser records what it was offered and answers the case's choice.
  const FileChooser chooser = [&offered](const QString& current) {
    offered = current;
    return GetParam().Chosen;
  };
  WhenShown([](SkinDialog& dialog) {
    QLineEdit& field = Field(dialog);
    field.setText(QStringLiteral("/usr/bin/ste"));
    Click(dialog, "browser");
    // With nullopt the half-typed "/usr/bin/ste" stays; with a path, the field takes that path.
    EXPECT_EQ(field.text(), GetParam().Expected);
    Click(dialog, "Ok");
  });
  EXPECT_EQ(EditText(context_, request, chooser), DIALOG_OK);
  // The chooser was offered the field's current text, not the request's starting "/usr/bin/steam".
  EXPECT_EQ(offered, QStringLiteral("/usr/bin/ste"));
  EXPECT_EQ(QString::fromStdU16String(request.Text), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, TextEntryBrowseTest,
    testing::Values(BrowseCase{"Cancelled", std::nullopt, QStringLiteral("/usr/bin/ste")},
                    BrowseCase{"Chosen", QStringLiteral("/opt/games/launcher"), QStringLiteral("/opt/games/launcher")}),
    [](const testing::TestParamInfo<BrowseCase>& param) { return std::string(param.param.Label); });

// The committed text changes three times: first the starting text, then the chosen file, then the
// text confirmed with Return. Each Escape goes back to the most recent of these.
TEST_F(TextEntryTest, EscapeInTheFieldGoesBackToTheLastCommittedText) {
  TextEntryRequest request = Request(LAUNCH_PROGRAM_SKIN, u"/usr/bin/steam");
  const FileChooser chooser = [](const QString&) { return std::optional<QString>(QStringLiteral("/opt/chosen")); };
  WhenShown([](SkinDialog& dialog) {
    QLineEdit& field = Field(dialog);
    field.setText(QStringLiteral("typed"));
    QTest::keyClick(&field, Qt::Key_Escape);
    EXPECT_EQ(field.text(), QStringLiteral("/usr/bin/steam"));
    // A chosen file counts as committed, like Enter.
    Click(dialog, "browser");
    field.setText(QStringLiteral("typed again"));
    QTest::keyClick(&field, Qt::Key_Escape);
    EXPECT_EQ(field.text(), QStringLiteral("/opt/chosen"));
    field.setText(QStringLiteral("entered"));
    QTest::keyClick(&field, Qt::Key_Return);
    field.setText(QStringLiteral("typed once more"));
    QTest::keyClick(&field, Qt::Key_Escape);
    EXPECT_EQ(field.text(), QStringLiteral("entered"));
    Click(dialog, "Ok");
  });
  EXPECT_EQ(EditText(context_, request, chooser), DIALOG_OK);
  EXPECT_EQ(request.Text, u"entered");
}

// The field still holds its starting text, so Escape has nothing to restore and closes the dialog
// as a cancel, leaving Text as it was.
TEST_F(TextEntryTest, EscapeWithNothingToRestoreCancels) {
  TextEntryRequest request = Request(SEND_STRING_SKIN, u"hello");
  WhenShown([](SkinDialog& dialog) { QTest::keyClick(&Field(dialog), Qt::Key_Escape); });
  EXPECT_EQ(EditText(context_, request), DIALOG_CANCEL);
  EXPECT_EQ(request.Text, u"hello");
}

// The launch skin with a place for a profile name, in a folder of its own.
class TextEntryNameTest : public TextEntryTest {
 protected:
  // Every launch_program_ file in the default skins folder is copied into a temporary folder. The
  // launch ini is then rewritten with one extra Button100 line, and context_ is pointed at that
  // folder so only this test sees the changed skin.
  void SetUp() override {
    const std::filesystem::path skins = R36_DEFAULT_SKINS_DIR;
    for (const auto& entry : std::filesystem::directory_iterator(skins))
      if (entry.path().filename().string().starts_with("launch_program_"))
        std::filesystem::copy_file(entry.path(), folder_ / entry.path().filename().string());
    std::ifstream in(skins / LAUNCH_PROGRAM_SKIN, std::ios::binary);
    // The whole ini is read unchanged, so the copy differs from the original only by the appended
    // line.
    const std::string ini(std::istreambuf_iterator<char>(in), {});
    folder_.WriteText(LAUNCH_PROGRAM_SKIN, ini + "Button100=Profile name,20,124,200,30\n");
    context_.SkinsFolder = folder_.Path().string() + "/";
  }

  test::TempFolder folder_;
};

TEST_F(TextEntryNameTest, NameFieldShownWhenTheSkinHasAPlaceForIt) {
  TextEntryRequest request = Request(LAUNCH_PROGRAM_SKIN, u"/usr/bin/steam");
  request.NameText = u"Racing";
  WhenShown([](SkinDialog& dialog) {
    QLineEdit& name = Field(dialog, "TntEditName");
    EXPECT_TRUE(name.isVisible());
    EXPECT_EQ(name.text(), QStringLiteral("Racing"));
    // Thirty characters are clipped to NAME_ENTRY_MAX_LENGTH, and the program field keeps its own
    // text.
    name.setText(QString(30, QLatin1Char('n')));
    EXPECT_EQ(name.text().size(), NAME_ENTRY_MAX_LENGTH);
    Click(dialog, "Ok");
  });
  EXPECT_EQ(EditText(context_, request), DIALOG_OK);
  EXPECT_EQ(request.NameText, std::u16string(NAME_ENTRY_MAX_LENGTH, u'n'));
  EXPECT_EQ(request.Text, u"/usr/bin/steam");
}

// No WhenShown callback is registered, because no dialog ever appears. The result is
// DIALOG_CANCEL, the request is untouched, and notices_ gets the same sequence as in the first
// test.
TEST_F(TextEntryTest, MissingSkinFileAnswersTwo) {
  TextEntryRequest request = Request("skin_missing.ini", u"/usr/bin/steam");
  EXPECT_EQ(EditText(context_, request), DIALOG_CANCEL);
  EXPECT_EQ(request.Text, u"/usr/bin/steam");
  EXPECT_EQ(notices_, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace r36

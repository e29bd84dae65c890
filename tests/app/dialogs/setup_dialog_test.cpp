/*
 * Tests the key-assignment setup dialog by driving it through a fake desktop while it runs. Each
 * test sets `Desktop.Script`, which runs while `Dialog.Execute` has the screen shown. The script
 * clicks skin buttons, types keys through the hook entry point and edits fields, and must end with
 * Ok or Cancel so that `Execute` returns. Afterwards the test checks the returned code, the record
 * and the desktop's state. The fixture owns the languages, key names, temporary config folder and
 * fake desktop that the dialog is built on, and it keeps one clock shared by every key event.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/dialogs/setup_dialog.h"
#include "app/fake_dialog_desktop.h"
#include "assign/assign_function.h"
#include "assign/function_catalogue.h"
#include "macro/key_labels.h"
#include "macro/macro_encodings.h"
#include "macro/macro_files.h"
#include "skin/key_names.h"
#include "support/temp_folder.h"
#include "text/languages.h"

namespace r36 {
namespace {

using test::FakeDialogDesktop;

// The three values a keyboard hook event carries, passed unchanged to `Dialog.KeyboardEvent`.
struct HookKey {
  int VirtualKey;
  int ScanCode;
  int Flags;
};
// Keys the tests type, named by what they stand for. Flags 0 marks a press; `Type` and `Step` add
// `HOOK_FLAG_RELEASED` for a release.
constexpr HookKey KEY_T{0x54, 0x14, 0};
constexpr HookKey KEY_F5{0x74, 0x3F, 0};
constexpr HookKey KEY_TAB{0x09, 0x0F, 0};
constexpr HookKey KEY_CTRL{0xA2, 0x1D, 0};
constexpr HookKey KEY_SHIFT{0xA0, 0x2A, 0};
constexpr HookKey KEY_ALT{0xA4, 0x38, 0};

// Builds `Dialog` on members declared before it, so member order matters: `Config`, `Texts`,
// `Names`, `Desktop` and `Notices` exist by the time the dialog's initializer runs.
class SetupDialogTest : public ::testing::Test {
 protected:
  // English must be selected and made active before any screen loads, because tests compare
  // captions with English text such as "Combo Key".
  SetupDialogTest() {
    Texts.SetUp();
    Texts.Select(0, {});  // English
    SetActiveLanguages(&Texts);
  }
  // Clears the global pointer because it points at `Texts`, which dies with the fixture.
  ~SetupDialogTest() override { SetActiveLanguages(nullptr); }

  // The record the assignment menu hands over for `mode` on a key that does nothing yet.
  static KeyAssignmentRecord WorkRecord(SetupMode mode) {
    // Indexed by the mode's integer value, so there must be one entry for each `SetupMode` in enum
    // order; the inline comment names them in that order.
    static constexpr int ENTRIES[] = {3, 2, 1, 0, 0};  // HotKey, MouseBtnRepeat, KeyboardRepeat, Macro*
    return SetupWorkRecord(nullptr, mode, ENTRIES[static_cast<int>(mode)]);
  }
  // Returns what `Execute` answers. The tests expect 1 after a successful Ok, 2 when Ok cannot
  // build an assignment or the skin or store is missing, and `DIALOG_CANCEL` after Cancel.
  int Run(SetupMode mode, KeyAssignmentRecord& record) { return Dialog.Execute(SetupSkinFile(mode), mode, record); }

  // Clicks at the centre of the button's main area; for example, Left 10 and Right 50 give x 30.
  // The three events reach the skin with the third argument false, true, false at one point, which
  // the tests treat as one full click. A failed ASSERT only returns from this helper.
  void Click(std::string_view name) {
    TSkin* skin = Dialog.Screen();
    ASSERT_NE(skin, nullptr);
    TSkinButton* button = skin->FindButton(name);
    ASSERT_NE(button, nullptr) << name;
    const int x = (button->MainArea.Left + button->MainArea.Right) / 2;
    const int y = (button->MainArea.Top + button->MainArea.Bottom) / 2;
    skin->HandleMouse(x, y, false, true);
    skin->HandleMouse(x, y, true, true);
    skin->HandleMouse(x, y, false, true);
  }
  // A key pressed and released; answers whether the press was swallowed.
  bool Type(HookKey key) {
    // Each event moves the clock on by 50, so the release always comes later than the press. Only
    // the press's answer is returned, since the release is never what is being tested.
    const bool swallowed = Dialog.KeyboardEvent(key.VirtualKey, key.ScanCode, key.Flags, clock_ += 50);
    Dialog.KeyboardEvent(key.VirtualKey, key.ScanCode, key.Flags | HOOK_FLAG_RELEASED, clock_ += 50);
    return swallowed;
  }
  // One step of a key: down (+) or up (-).
  bool Step(HookKey key, bool down) {
    // Passes the key's flags through and adds the release flag only for an up step.
    return Dialog.KeyboardEvent(key.VirtualKey, key.ScanCode, key.Flags | (down ? 0 : HOOK_FLAG_RELEASED),
                                clock_ += 50);
  }
  // Sets the text on the fake desktop first, because `FieldEdited` reads the field back from
  // there. That read is where the dialog clamps and rewrites the text.
  void Edit(std::string_view field, std::u16string text) {
    Desktop.SetFieldText(field, text);
    Dialog.FieldEdited(field);
  }
  bool Checked(std::string_view name) { return Dialog.Screen()->IsButtonChecked(name); }
  bool Enabled(std::string_view name) { return Dialog.Screen()->IsButtonEnabled(name); }
  std::u16string Caption(std::string_view name) { return Dialog.Screen()->FindButton(name)->Caption; }

  test::TempFolder Config;
  Languages Texts;
  KeyNames Names;
  FakeDialogDesktop Desktop;
  // One entry per call of the dialog's notice callback. Each `Execute` adds true then false, even
  // when nothing is shown.
  std::vector<bool> Notices;
  // The settings give the skins folder, the temporary config folder and the notice callback. That
  // config folder is where `SaveStore` writes the macro store the dialog reads.
  TFormSetup Dialog{
      Desktop, Names,
      SetupDialogSetup{
          R36_DEFAULT_SKINS_DIR "/", Config.Path(), [this](bool open) { Notices.push_back(open); }, {}, {}, {}}};

 private:
  // Starts at 1000, so the first event carries 1050.
  std::uint32_t clock_ = 1000;
};

TEST_F(SetupDialogTest, KeyCombinationFromModifiersAndACapturedKey) {
  KeyAssignmentRecord record = WorkRecord(SetupMode::COMBINATION);
  Desktop.Script = [&] {
    EXPECT_EQ(Caption("Caption Title"), u"Combo Key");
    EXPECT_EQ(Caption("Ok"), u"OK");
    EXPECT_TRUE(Desktop.Shows(KEY_FIELD.Name));
    // The key filter is on while a combination screen with a key field is shown, and off again
    // once `Execute` returns.
    EXPECT_TRUE(Desktop.FilterOn);
    Click("Ctrl");
    Click("Alt");
    // Typing T with Ctrl and Alt ticked on screen puts only "T" in the key field; the modifiers
    // come from the buttons, which gives "Ctrl+Alt+T".
    EXPECT_TRUE(Type(KEY_T));
    EXPECT_EQ(Desktop.FieldText(KEY_FIELD.Name), u"T");
    Click("Ok");
  };
  ASSERT_EQ(Run(SetupMode::COMBINATION, record), 1);
  EXPECT_EQ(AssignmentText(SetupMode::COMBINATION, record, Names), u"Ctrl+Alt+T");
  EXPECT_FALSE(Desktop.FilterOn);
  EXPECT_EQ(Notices, (std::vector<bool>{true, false}));
  EXPECT_EQ(Desktop.Placed, 1);

  // Opened again, the screen shows what the record holds.
  Desktop.Script = [&] {
    EXPECT_TRUE(Checked("Ctrl"));
    EXPECT_FALSE(Checked("Shift"));
    EXPECT_TRUE(Checked("Alt"));
    EXPECT_EQ(Desktop.FieldText(KEY_FIELD.Name), u"T");
    Click("Cancel");
  };
  // Cancel must leave the record exactly as it was, even though the screen was filled from it.
  const KeyAssignmentRecord before = record;
  EXPECT_EQ(Run(SetupMode::COMBINATION, record), DIALOG_CANCEL);
  EXPECT_EQ(record, before);
}

// None unchecks and disables every modifier, and unchecking None restores the ticks it hid (Ctrl
// and Win+ here). The final None with F5 gives a bare "F5".
TEST_F(SetupDialogTest, NoneDisablesTheModifiersAndUncheckingItBringsThemBack) {
  KeyAssignmentRecord record = WorkRecord(SetupMode::COMBINATION);
  Desktop.Script = [&] {
    Click("Ctrl");
    Click("Win+");
    Click("None");
    EXPECT_FALSE(Checked("Ctrl"));
    EXPECT_FALSE(Enabled("Ctrl"));
    Click("None");
    EXPECT_TRUE(Checked("Ctrl"));
    EXPECT_TRUE(Checked("Win+"));
    EXPECT_TRUE(Enabled("Shift"));
    Click("None");
    Type(KEY_F5);
    Click("Ok");
  };
  ASSERT_EQ(Run(SetupMode::COMBINATION, record), 1);
  EXPECT_EQ(AssignmentText(SetupMode::COMBINATION, record, Names), u"F5");
}

TEST_F(SetupDialogTest, KeyFireTakesTheKeySpeedAndTimes) {
  KeyAssignmentRecord record = WorkRecord(SetupMode::KEY_FIRE);
  Desktop.Script = [&] {
    EXPECT_EQ(Caption("Caption Title"), u"Keyboard keys");
    // A record with no fire setting yet shows speed 1 and times 0.
    EXPECT_EQ(Desktop.FieldText(SPEED_FIELD.Name), u"1");
    EXPECT_EQ(Desktop.FieldText(REPEAT_FIELD.Name), u"0");
    Type(KEY_F5);
    Edit(SPEED_FIELD.Name, u"20");
    Edit(REPEAT_FIELD.Name, u"5");
    Click("Ok");
  };
  ASSERT_EQ(Run(SetupMode::KEY_FIRE, record), 1);
  EXPECT_EQ(AssignmentText(SetupMode::KEY_FIRE, record, Names), u"F5");
  const KeyFireChoices fire = ReadKeyFire(record, Names);
  EXPECT_EQ(fire.Speed, 20);
  EXPECT_EQ(fire.Times, 5);
}

TEST_F(SetupDialogTest, MouseFireChoosesTheButtonFromItsMenu) {
  KeyAssignmentRecord record = WorkRecord(SetupMode::MOUSE_FIRE);
  // The fake menu picks item 1, the second of the three, so "LB Click" becomes "RB Click".
  Desktop.MenuAnswer = 1;
  Desktop.Script = [&] {
    EXPECT_EQ(Caption("btn"), u"LB Click");
    EXPECT_EQ(Desktop.FieldText(SPEED_FIELD.Name), u"1");  // no fire setting yet
    EXPECT_FALSE(Desktop.FilterOn);                        // no key to capture here
    Click("btn");
    EXPECT_EQ(Caption("btn"), u"RB Click");
    const TSkinButton& button = *Dialog.Screen()->FindButton("btn");
    ASSERT_EQ(Desktop.Menus.size(), 1u);
    // The menu is anchored in screen coordinates: the button's area in the skin plus the origin
    // the test expects, 300 across and 200 down.
    EXPECT_EQ(Desktop.Menus[0].Anchor.Left, 300 + button.MainArea.Left);  // under the button, on the screen
    EXPECT_EQ(Desktop.Menus[0].Anchor.Bottom, 200 + button.MainArea.Bottom);
    Edit(SPEED_FIELD.Name, u"30");
    Edit(REPEAT_FIELD.Name, u"7");
    Click("Ok");
  };
  ASSERT_EQ(Run(SetupMode::MOUSE_FIRE, record), 1);
  ASSERT_EQ(Desktop.Menus.size(), 1u);
  const PopupRequest& menu = Desktop.Menus[0];
  ASSERT_EQ(menu.Items.size(), 3u);
  EXPECT_EQ(menu.Items[2].Caption, u"MB Click");
  EXPECT_EQ(AssignmentText(SetupMode::MOUSE_FIRE, record, Names), u"RB Click");
  EXPECT_EQ(ReadMouseFire(record).Speed, 30);
  EXPECT_EQ(ReadMouseFire(record).Times, 7);
}

TEST_F(SetupDialogTest, NumberFieldsClampWhatIsTyped) {
  struct Case {
    std::string_view Field;
    std::u16string Typed;
    std::u16string Shown;
  };
  // Speed is kept within 1..255 and non-numbers become 1; times drops leading zeros and caps at
  // 255. An empty field stays empty while typing. The last times case is 256, which leaves 255 for
  // Ok to store.
  const Case cases[] = {
      {SPEED_FIELD.Name, u"0", u"1"}, {SPEED_FIELD.Name, u"999", u"255"}, {SPEED_FIELD.Name, u"12", u"12"},
      {SPEED_FIELD.Name, u"x", u"1"}, {REPEAT_FIELD.Name, u"007", u"7"},  {REPEAT_FIELD.Name, u"256", u"255"},
      {SPEED_FIELD.Name, u"", u""},  // cleared to type a new value: left empty
  };
  KeyAssignmentRecord record = WorkRecord(SetupMode::KEY_FIRE);
  Desktop.Script = [&] {
    for (const Case& c : cases) {
      Edit(c.Field, c.Typed);
      EXPECT_EQ(Desktop.FieldText(c.Field), c.Shown) << std::string(c.Typed.begin(), c.Typed.end());
    }
    Type(KEY_F5);
    Click("Ok");
  };
  ASSERT_EQ(Run(SetupMode::KEY_FIRE, record), 1);
  EXPECT_EQ(ReadKeyFire(record, Names).Speed, 1) << "an empty field counts as its minimum";
  EXPECT_EQ(ReadKeyFire(record, Names).Times, 255);
}

// Ok answers 2 and leaves the record untouched when there is nothing to build from: no key, or
// only "None".
TEST_F(SetupDialogTest, OkThatCannotBuildAnswers2AndKeepsTheRecord) {
  struct Case {
    SetupMode Mode;
    std::function<void()> Choose;
  };
  const Case cases[] = {
      {SetupMode::COMBINATION, [] {}},                                   // neither key nor modifier
      {SetupMode::COMBINATION, [this] { Click("None"); }},               // "None" and no key
      {SetupMode::KEY_FIRE, [this] { Edit(SPEED_FIELD.Name, u"20"); }},  // no key
  };
  for (const Case& c : cases) {
    KeyAssignmentRecord record = WorkRecord(c.Mode);
    const KeyAssignmentRecord before = record;
    Desktop.Script = [&] {
      c.Choose();
      Click("Ok");
    };
    // The mode's number is printed so a failing case can be told apart.
    EXPECT_EQ(Run(c.Mode, record), 2) << static_cast<int>(c.Mode);
    EXPECT_EQ(record, before);
  }
}

// Key capture follows both focus and activation. While another field has the focus, or the
// application is inactive, `KeyboardEvent` answers false and the key field stays empty.
// Reactivation turns the filter back on only while the dialog is open.
TEST_F(SetupDialogTest, KeysAreCapturedOnlyWhileTheApplicationIsActive) {
  KeyAssignmentRecord record = WorkRecord(SetupMode::KEY_FIRE);
  Desktop.Script = [&] {
    Desktop.FocusedField = SPEED_FIELD.Name;
    EXPECT_FALSE(Type(KEY_T));  // another field has the focus: the key is typed there
    EXPECT_EQ(Desktop.FieldText(KEY_FIELD.Name), u"");
    Desktop.FocusedField = KEY_FIELD.Name;

    Desktop.Active = false;
    Dialog.ApplicationActivated(false);
    EXPECT_FALSE(Desktop.FilterOn);
    EXPECT_FALSE(Type(KEY_T));
    EXPECT_EQ(Desktop.FieldText(KEY_FIELD.Name), u"");

    Desktop.Active = true;
    Dialog.ApplicationActivated(true);
    EXPECT_TRUE(Desktop.FilterOn);
    EXPECT_TRUE(Type(KEY_T));
    EXPECT_EQ(Desktop.FieldText(KEY_FIELD.Name), u"T");
    Click("Cancel");
    EXPECT_FALSE(Desktop.FilterOn);
  };
  Run(SetupMode::KEY_FIRE, record);
  Dialog.ApplicationActivated(true);
  EXPECT_FALSE(Desktop.FilterOn);  // the dialog is closed: nothing to capture for
  EXPECT_FALSE(Dialog.KeyboardEvent(KEY_T.VirtualKey, KEY_T.ScanCode, 0, 0));
}

// The key field takes every key, Tab too; Ctrl+Tab and Ctrl+Shift+Tab leave it with the key it
// had before the modifiers went down.
TEST_F(SetupDialogTest, CtrlTabLeavesTheKeyFieldWithTheKeyItHadBefore) {
  // `FocusMoves` lists each focus move the dialog asks for: 1 forward, -1 back.
  struct Case {
    const char* Name;
    std::vector<std::pair<HookKey, bool>> Steps;  // after F5 was typed
    std::u16string Field;
    std::vector<int> FocusMoves;
  };
  // A Ctrl that is pressed and released before Tab, or Alt added to Ctrl, makes Tab an ordinary
  // key, so "TAB" is captured and focus stays. In the Ctrl+T case the key before Tab is T, so T is
  // kept.
  const Case cases[] = {
      {"Ctrl+Tab", {{KEY_CTRL, true}, {KEY_TAB, true}}, u"F5", {1}},
      {"Shift+Ctrl+Tab", {{KEY_SHIFT, true}, {KEY_CTRL, true}, {KEY_TAB, true}}, u"F5", {-1}},
      {"Ctrl+T, then Tab with Ctrl held",
       {{KEY_CTRL, true}, {KEY_T, true}, {KEY_T, false}, {KEY_TAB, true}},
       u"T",
       {1}},
      {"Ctrl pressed and let go, then Tab", {{KEY_CTRL, true}, {KEY_CTRL, false}, {KEY_TAB, true}}, u"TAB", {}},
      {"Alt+Ctrl+Tab", {{KEY_ALT, true}, {KEY_CTRL, true}, {KEY_TAB, true}}, u"TAB", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    KeyAssignmentRecord record = WorkRecord(SetupMode::KEY_FIRE);
    Desktop.FocusMoves.clear();
    Desktop.Script = [&] {
      Desktop.FocusedField = KEY_FIELD.Name;
      Type(KEY_F5);
      // Every step, focus moves included, must be swallowed by the hook.
      for (const auto& [key, down] : c.Steps) EXPECT_TRUE(Step(key, down));
      EXPECT_EQ(Desktop.FieldText(KEY_FIELD.Name), c.Field);
      EXPECT_EQ(Desktop.FocusMoves, c.FocusMoves);
      // Releases each key in the case so the next case starts with no modifier held.
      for (const auto& [key, down] : c.Steps) Step(key, false);  // let go of everything
      Click("Ok");
    };
    ASSERT_EQ(Run(SetupMode::KEY_FIRE, record), 1);
    EXPECT_EQ(AssignmentText(SetupMode::KEY_FIRE, record, Names), c.Field);
  }
}

TEST_F(SetupDialogTest, MissingSkinOrEmptyStoreAnswers2WithoutShowing) {
  KeyAssignmentRecord record = WorkRecord(SetupMode::COMBINATION);
  // A skin file that does not exist makes `Execute` answer 2 without showing anything.
  EXPECT_EQ(Dialog.Execute("no_such_skin.ini", SetupMode::COMBINATION, record), 2);
  KeyAssignmentRecord macro = WorkRecord(SetupMode::MACRO_CHOICE);
  // No store was saved in the config folder, so there is no macro to choose and the answer is 2.
  // Each of the two runs still adds an open and a close notice.
  EXPECT_EQ(Run(SetupMode::MACRO_CHOICE, macro), 2);
  EXPECT_FALSE(Desktop.Shown);
  EXPECT_EQ(Notices, (std::vector<bool>{true, false, true, false}));
}

TEST_F(SetupDialogTest, MacroChoiceAssignsTheChosenStoredMacro) {
  // Two stored macros with two events each. The event values are only data to be carried over into
  // the record.
  MacroStore store;
  for (std::u16string name : {u"Hello", u"Combo"}) {
    KeyAssignmentRecord macro = DefaultMacroRecord();
    macro.SetName(name);
    const FunctionView function = macro.Function();
    function.SetEvent(0, 0x0017);
    function.SetEvent(1, 0x4017);
    function.SetEventCount(2);
    store.Append(macro);
  }
  ASSERT_TRUE(SaveStore(Config.Path(), store));
  KeyAssignmentRecord record = WorkRecord(SetupMode::MACRO_CHOICE);
  // Menu item 1 picks the second stored macro, "Combo"; the menu lists them in store order.
  Desktop.MenuAnswer = 1;
  Desktop.Script = [&] {
    EXPECT_EQ(Caption("Macro Select"), u"");  // the key plays no stored macro yet
    Click("Macro Select");
    EXPECT_EQ(Caption("Macro Select"), u"Combo");
    Click("Repeat Always");
    Click("Ok");
  };
  ASSERT_EQ(Run(SetupMode::MACRO_CHOICE, record), 1);
  EXPECT_EQ(Desktop.Menus.at(0).Items.at(0).Caption, u"Hello");
  EXPECT_EQ(AssignmentText(SetupMode::MACRO_CHOICE, record, Names), u"Combo");
  EXPECT_EQ(record.Function().Kind(), KIND_MACRO);
  EXPECT_EQ(record.Function().EventCount(), 2);
  // Ticking "Repeat Always" sets the record's repeat-until-press choice.
  EXPECT_TRUE(record.RepeatUntilPressSelected());

  // Reopened, the screen shows the chosen macro and repeat mode from the record.
  Desktop.Script = [&] {
    EXPECT_EQ(Caption("Macro Select"), u"Combo");
    EXPECT_TRUE(Checked("Repeat Always"));
    Click("Cancel");
  };
  Run(SetupMode::MACRO_CHOICE, record);
}

}  // namespace
}  // namespace r36

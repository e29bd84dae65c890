// The macro manager screen of the setup dialog on the default skin, driven as a person
// would through its controls, lists, fields and the application's input filter.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs/field_after_caption.h"
#include "app/dialogs/setup_dialog.h"
#include "app/fake_dialog_desktop.h"
#include "assign/assign_function.h"
#include "base/utf.h"
#include "device/event_word.h"
#include "macro/macro_files.h"
#include "skin/dialog_captions.h"
#include "skin/key_names.h"
#include "skin/skin_screen_rig.h"
#include "support/temp_folder.h"
#include "text/languages.h"
#include "text/text_ids.h"

namespace r36 {
namespace {

using test::FakeDialogDesktop;
using test::FakeTextRenderer;

// These are the virtual-key and scan codes of A. In the macro event words here, the 0x4000 bit
// marks a release: A_UP is A_DOWN plus 0x4000, and a mouse press 0x2001 is released as 0x6001.
constexpr int VK_A = 0x41, SCAN_A = 0x1E;
constexpr std::uint16_t A_DOWN = 0x0004, A_UP = 0x4004;

// Every test starts from the first language, made active so that GetText returns dialog texts, and
// from a freshly written store in a temporary configuration folder.
class MacroManagerTest : public ::testing::Test {
 protected:
  MacroManagerTest() {
    Texts.SetUp();
    Texts.Select(0, {});
    SetActiveLanguages(&Texts);
    WriteStore();
  }
  // Texts is a member destroyed after this body runs, so the global pointer is cleared first
  // rather than left pointing at it.
  ~MacroManagerTest() override { SetActiveLanguages(nullptr); }

  // Tests that loop call this again, because a SAVE in an earlier round rewrites the store.
  void WriteStore() {
    // Two stored macros: "Hello" (A pressed, 100 ms, A released) and "Empty".
    MacroStore store;
    KeyAssignmentRecord hello = DefaultMacroRecord();
    hello.SetName(u"Hello");
    const FunctionView function = hello.Function();
    function.SetEvent(0, A_DOWN);
    function.SetEvent(1, PauseEvent(100));
    function.SetEvent(2, A_UP);
    function.SetEventCount(3);
    store.Append(hello);
    KeyAssignmentRecord empty = DefaultMacroRecord();
    empty.SetName(u"Empty");
    store.Append(empty);
    EXPECT_TRUE(SaveStore(Config.Path(), store));
  }

  // The key's record for the manager, playing the stored macro `name` (none when empty).
  static KeyAssignmentRecord KeyRecord(std::u16string_view name) {
    // The name chooses which stored macro the manager opens on.
    KeyAssignmentRecord record = SetupWorkRecord(nullptr, SetupMode::MACRO_MANAGER, 0);
    record.SetName(name);
    return record;
  }
  int Run(KeyAssignmentRecord& record) {
    return Dialog.Execute(SetupSkinFile(SetupMode::MACRO_MANAGER), SetupMode::MACRO_MANAGER, record);
  }

  // The last mouse call moves the pointer to (1, 1), so nothing is hovered afterwards; the
  // renaming tests show that the hovered control changes what a press does.
  static void ClickOn(TSkin* screen, std::string_view name) {
    ASSERT_NE(screen, nullptr);
    TSkinButton* button = screen->FindButton(name);
    ASSERT_NE(button, nullptr) << name;
    const SkinRect r = button->MainArea.Rect();
    const int x = (r.Left + r.Right) / 2, y = (r.Top + r.Bottom) / 2;
    screen->HandleMouse(x, y, false, true);
    screen->HandleMouse(x, y, true, true);
    screen->HandleMouse(x, y, false, true);
    screen->HandleMouse(1, 1, false, true);  // the pointer leaves the control
  }
  void Click(std::string_view name) { ClickOn(Dialog.Screen(), name); }
  bool Enabled(std::string_view name) { return Dialog.Screen()->IsButtonEnabled(name); }
  MacroInsertPage& Page() { return *Dialog.Manager()->InsertPage(); }
  void ClickPage(std::string_view name) { ClickOn(Page().Screen(), name); }
  bool PageEnabled(std::string_view name) { return Page().Screen()->IsButtonEnabled(name); }
  std::vector<std::u16string> Rows(std::string_view list) {
    std::vector<std::u16string> texts;
    for (const ListRow& row : Desktop.Lists[std::string(list)].Rows) texts.push_back(row.Text);
    return texts;
  }
  std::vector<std::uint16_t> Events() const { return Dialog.Events().Events(); }
  // Key-up is told by HOOK_FLAG_RELEASED. Times are in milliseconds, and recording turns the
  // differences between them into pauses.
  void Key(bool down, std::uint32_t time) { Dialog.KeyboardEvent(VK_A, SCAN_A, down ? 0 : HOOK_FLAG_RELEASED, time); }

  test::TempFolder Config;
  Languages Texts;
  KeyNames Names;
  FakeDialogDesktop Desktop;
  std::vector<std::pair<std::string, std::u16string>> Boxes;
  // Every message box returns this answer. Answer 2 leaves things as they are in the delete test,
  // and answer 1 goes ahead.
  int BoxAnswer = 2;
  std::vector<std::u16string> Errors;
  std::vector<std::pair<bool, std::u16string>> Chooser;
  std::optional<std::filesystem::path> ChosenFile;
  // The callbacks record errors, message boxes and file-chooser calls, so tests can check what the
  // dialog asked for; the file chooser returns ChosenFile.
  TFormSetup Dialog{Desktop, Names,
                    SetupDialogSetup{R36_DEFAULT_SKINS_DIR "/",
                                     Config.Path(),
                                     {},
                                     [this](const std::u16string& text) { Errors.push_back(text); },
                                     [this](const std::string& skin, const std::u16string& text) {
                                       Boxes.push_back({skin, text});
                                       return BoxAnswer;
                                     },
                                     [this](bool save, const std::u16string& name) {
                                       Chooser.push_back({save, name});
                                       return ChosenFile;
                                     }}};
};

// Hello opens current with its three events. The pause, index 1, is moved down one row, so SAVE
// gives the key A pressed, A released, then the pause, and writes the store as well.
TEST_F(MacroManagerTest, OpensOnTheKeysMacroAndSaveGivesTheKeyTheEditedMacro) {
  KeyAssignmentRecord record = KeyRecord(u"Hello");
  Desktop.Script = [&] {
    EXPECT_EQ(Dialog.Screen()->FindButton("Ok")->Caption, u"SAVE");
    EXPECT_EQ(Rows(MACRO_LIST), (std::vector<std::u16string>{u"Hello", u"Empty"}));
    EXPECT_EQ(Desktop.Lists[std::string(MACRO_LIST)].Current, 0);
    EXPECT_EQ(Rows(EVENT_LIST).size(), 3u);
    EXPECT_EQ(Desktop.FieldText(MACRO_NAME_FIELD.Name), u"Hello");
    EXPECT_EQ(Desktop.Lists[std::string(EVENT_LIST)].Layout.RowHeight, 20) << "from the key column's marker";
    // Row 2 (the pause) alone selected, then one row down.
    Dialog.ListSelection(EVENT_LIST, {1}, 1);
    EXPECT_TRUE(Enabled("Macro_Item_Up"));
    Click("Macro_Item_Down");
    // Clicking the caption checks the button it labels.
    Click("Caption BUTTON_LoopTimes_Until_Press");  // the label acts on its button
    EXPECT_TRUE(Dialog.Screen()->FindButton("BUTTON_LoopTimes_Until_Press")->Checked);
    Click("Ok");
  };
  ASSERT_EQ(Run(record), 1);
  EXPECT_EQ(record.Name(), u"Hello");
  EXPECT_TRUE(record.RepeatUntilPressSelected());
  EXPECT_EQ(record.Function().Kind(), KIND_MACRO);
  const ConstFunctionView function = std::as_const(record).Function();
  ASSERT_EQ(function.EventCount(), 3);
  EXPECT_EQ(function.Event(1), A_UP);
  EXPECT_EQ(function.Event(2), PauseEvent(100));
  MacroStore saved;
  ASSERT_TRUE(LoadStore(Config.Path(), saved));
  EXPECT_EQ(saved.Slot(0).Function().Event(2), PauseEvent(100)) << "SAVE writes the store";
}

// The repeat field's text is the count SAVE gives the macro: an empty field counts as 1,
// more than 255 as 255.
TEST_F(MacroManagerTest, SaveGivesTheMacroTheTypedRepeatCount) {
  struct Case {
    std::u16string Typed;
    int Count;
  };
  // The repeat field opens at "1" for every round; SAVE reads whatever text is in it at that
  // moment.
  for (const Case& c : {Case{u"7", 7}, Case{u"", 1}, Case{u"300", 255}}) {
    KeyAssignmentRecord record = KeyRecord(u"Hello");
    Desktop.Script = [&] {
      EXPECT_EQ(Desktop.FieldText(REPEAT_FIELD.Name), u"1");
      Desktop.SetFieldText(REPEAT_FIELD.Name, c.Typed);
      Dialog.FieldEdited(REPEAT_FIELD.Name);
      Click("Ok");
    };
    ASSERT_EQ(Run(record), 1);
    EXPECT_EQ(record.RepeatCount(), c.Count) << "typed '" << Utf16ToUtf8(c.Typed) << "'";
    MacroStore saved;
    ASSERT_TRUE(LoadStore(Config.Path(), saved));
    EXPECT_EQ(saved.Slot(0).RepeatCount(), c.Count) << "the stored macro has it too";
    // SAVE rewrote the store, so the next round starts again from the original two macros.
    WriteStore();
  }
}

TEST_F(MacroManagerTest, AStoreThatCannotBeWrittenIsReportedOnSave) {
  KeyAssignmentRecord record = KeyRecord(u"Hello");
  Desktop.Script = [&] {
    // A file standing where the folder was makes writing the store fail.
    std::filesystem::remove_all(Config.Path());
    std::ofstream(Config.Path()) << "a file where the folder was";
    Click("Ok");
  };
  // The key still gets its edited macro, and the failed write is reported once, naming the folder.
  EXPECT_EQ(Run(record), 1) << "the key still gets its macro";
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_NE(Errors[0].find(Utf8ToUtf16(Config.Path().string())), std::u16string::npos) << "names the folder";
}

// Each delete click asks first. Answer 2 leaves the two macros and three events untouched; answer
// 1 clears Hello's events and then removes Hello itself.
TEST_F(MacroManagerTest, DeletingAsksFirstAndNoChangesNothing) {
  KeyAssignmentRecord record = KeyRecord(u"Hello");
  Desktop.Script = [&] {
    Click("BUTTON_Delete");
    Click("Macro_Item_Delete_All");
    EXPECT_EQ(Rows(MACRO_LIST).size(), 2u);
    EXPECT_EQ(Rows(EVENT_LIST).size(), 3u);
    BoxAnswer = 1;
    Click("Macro_Item_Delete_All");
    EXPECT_TRUE(Rows(EVENT_LIST).empty());
    Click("BUTTON_Delete");
    EXPECT_EQ(Rows(MACRO_LIST), std::vector<std::u16string>{u"Empty"});
    Click("Cancel");
  };
  Run(record);
  // Four boxes appear: two declined and two accepted. The first asks about the selected macro and
  // the second about all events.
  ASSERT_EQ(Boxes.size(), 4u);
  EXPECT_EQ(Boxes[0],
            (std::pair<std::string, std::u16string>{"skin_message.ini", GetText(TEXT_SURE_TO_DELETE_THE_SELECTED)}));
  EXPECT_EQ(Boxes[1].second, GetText(TEXT_DO_YOU_REALLY_WANT_TO));
  MacroStore onDisk;
  ASSERT_TRUE(LoadStore(Config.Path(), onDisk));
  // Deleting changes only the dialog's copy; Cancel never writes it, so the file still holds both
  // macros.
  EXPECT_EQ(onDisk.Count(), 2) << "Cancel leaves the stored macros as they were";
}

// Recording with no macro selected only shows a message. New appends a macro under the typed name.
TEST_F(MacroManagerTest, NewMacroTakesTheTypedNameAndRecordsKeysAndClicksWithTheirPauses) {
  KeyAssignmentRecord record = KeyRecord(u"");
  Desktop.Script = [&] {
    EXPECT_TRUE(Enabled("BUTTON_Start_Record"));
    Click("BUTTON_Start_Record");
    ASSERT_EQ(Boxes.size(), 1u) << "no macro is selected yet";
    EXPECT_EQ(Boxes[0].second, GetText(TEXT_BEFORE_YOU_START_RECORDING_PLEASE));
    Desktop.SetFieldText(MACRO_NAME_FIELD.Name, u"Reload");
    Click("BUTTON_New");
    EXPECT_EQ(Rows(MACRO_LIST), (std::vector<std::u16string>{u"Hello", u"Empty", u"Reload"}));

    Click("BUTTON_Start_Record");
    EXPECT_TRUE(Dialog.Manager()->Recording());
    // The desktop's input filter is on only while recording, so that keys and clicks reach the
    // dialog.
    EXPECT_TRUE(Desktop.FilterOn);
    EXPECT_FALSE(Enabled("Ok")) << "nothing else while recording";
    EXPECT_EQ(Dialog.Screen()->FindButton("BUTTON_Start_Record")->Caption, u"STOP");
    Key(true, 1000);
    // A second press of A with no release in between leaves no event, so only the first press
    // starts the 200 ms pause, from 1000 to 1200.
    Key(true, 1030);  // held: repeats are not recorded
    Key(false, 1200);
    Dialog.MouseButtonEvent(MOUSE_LEFT, true, 1500, true);
    Dialog.MouseButtonEvent(MOUSE_LEFT, false, 1580, true);
    // The right-button events, whose last argument is false, leave no event in the recording.
    Dialog.MouseButtonEvent(MOUSE_RIGHT, true, 1600, false);  // away from the dialog
    Dialog.MouseButtonEvent(MOUSE_RIGHT, false, 1650, false);
    // Clicking the record button again stops the recording and turns the filter off.
    Click("BUTTON_Start_Record");  // a click on the dialog's own control is not recorded
    EXPECT_FALSE(Dialog.Manager()->Recording());
    EXPECT_FALSE(Desktop.FilterOn);
    Click("Ok");
  };
  ASSERT_EQ(Run(record), 1);
  EXPECT_EQ(record.Name(), u"Reload");
  // The button's clock started with the first key: 500 ms from A's press to the click.
  EXPECT_EQ(Events(), (std::vector<std::uint16_t>{A_DOWN, PauseEvent(200), A_UP, PauseEvent(500), 0x2001,
                                                  PauseEvent(80), 0x6001}));
}

// A keyboard user starts the recording with Enter and leaves it with Ctrl+Tab: neither the
// Enter let go after the start nor the Ctrl on the way out is recorded.
TEST_F(MacroManagerTest, KeysThatStartAndLeaveTheRecordingAreNotRecorded) {
  // Enter is released at 900 ms, after the click that started the recording, and is not recorded.
  // Ctrl, Shift and the Tab that ends the recording are not recorded either, so only A and its 100
  // ms pause remain.
  constexpr int VK_RETURN = 0x0D, SCAN_RETURN = 0x1C, VK_LCTRL = 0xA2, SCAN_CTRL = 0x1D, VK_LSHIFT = 0xA0,
                SCAN_SHIFT = 0x2A, VK_TAB = 0x09, SCAN_TAB = 0x0F;
  for (const bool back : {false, true}) {
    SCOPED_TRACE(back ? "Ctrl+Shift+Tab" : "Ctrl+Tab");
    KeyAssignmentRecord record = KeyRecord(u"Hello");
    Desktop.FocusMoves.clear();
    Desktop.Script = [&] {
      Click("BUTTON_Start_Record");
      ASSERT_TRUE(Dialog.Manager()->Recording());
      Dialog.KeyboardEvent(VK_RETURN, SCAN_RETURN, HOOK_FLAG_RELEASED, 900);
      Key(true, 1000);
      Key(false, 1100);
      if (back) Dialog.KeyboardEvent(VK_LSHIFT, SCAN_SHIFT, 0, 1200);
      Dialog.KeyboardEvent(VK_LCTRL, SCAN_CTRL, 0, 1300);
      // Ctrl+Tab is consumed, which is why the call returns true. It stops the recording and moves
      // the focus one step forward, or one step back when Shift is held.
      EXPECT_TRUE(Dialog.KeyboardEvent(VK_TAB, SCAN_TAB, 0, 1400));
      EXPECT_FALSE(Dialog.Manager()->Recording());
      EXPECT_EQ(Desktop.FocusMoves, std::vector<int>{back ? -1 : 1});
      Click("Ok");
    };
    ASSERT_EQ(Run(record), 1);
    EXPECT_EQ(Events(), (std::vector<std::uint16_t>{A_DOWN, PauseEvent(100), A_UP}));
  }
}

// Asking for the item menu on the pause row offers seven entries, one of them Edit Delay. Answer 4
// inserts a new pause after that row, at index 2, and opens the pause editor on it.
TEST_F(MacroManagerTest, ItemMenuInsertsAPauseAfterARowAndThePauseEditorSetsItsLength) {
  KeyAssignmentRecord record = KeyRecord(u"Hello");
  Desktop.MenuAnswer = 4;  // "INSERT DELAY AFTER"
  Desktop.Script = [&] {
    // The point is where the menu opens; the row is the pause, index 1.
    Dialog.ListMenu(EVENT_LIST, 1, {400, 300});
    ASSERT_EQ(Desktop.Menus.size(), 1u);
    EXPECT_EQ(Desktop.Menus[0].Items.size(), 7u) << "a pause is current: Edit Delay is offered";
    EXPECT_EQ(Rows(EVENT_LIST).size(), 4u);
    EXPECT_EQ(Desktop.FocusedField, PAUSE_FIELD.Name) << "the editor opens on the new pause";
    // The event list stays disabled while the pause editor is open, and Esc enables it again.
    EXPECT_FALSE(Desktop.Lists[std::string(EVENT_LIST)].Enabled);
    struct Case {
      std::u16string Typed;
      std::uint16_t Pause;
    };
    // A unit suffix and surrounding spaces are dropped from the number; text without digits gives
    // a 10 ms pause.
    for (const Case& c : {Case{u"250ms", 250}, Case{u" 30 ", 30}, Case{u"abc", 10}}) {
      Dialog.ListActivated(EVENT_LIST, 2);
      Desktop.SetFieldText(PAUSE_FIELD.Name, c.Typed);
      Dialog.FieldCommitted(PAUSE_FIELD.Name, false);
      // The narrowing copy turns each UTF-16 unit into one char, which is enough for these ASCII
      // texts.
      EXPECT_EQ(Events().at(2), PauseEvent(c.Pause)) << std::string(c.Typed.begin(), c.Typed.end());
    }
    Dialog.ListActivated(EVENT_LIST, 2);
    Desktop.SetFieldText(PAUSE_FIELD.Name, u"999");
    Dialog.FieldCommitted(PAUSE_FIELD.Name, true);
    // Esc discards the typed 999 and keeps the previous 10 ms.
    EXPECT_EQ(Events().at(2), PauseEvent(10)) << "Esc keeps the pause";
    EXPECT_TRUE(Desktop.Lists[std::string(EVENT_LIST)].Enabled);
    // A press away from the editor: the left button keeps the text, the right one not.
    for (const bool left : {true, false}) {
      // Each round reopens the editor on the same pause.
      Dialog.ListActivated(EVENT_LIST, 2);
      Desktop.SetFieldText(PAUSE_FIELD.Name, left ? u"77" : u"88");
      // A press on the editor itself leaves it open.
      Dialog.MousePressed(left, PAUSE_FIELD.Name);
      EXPECT_TRUE(Desktop.Shows(PAUSE_FIELD.Name)) << "a press on the editor itself";
      Dialog.MousePressed(left, "");
      EXPECT_FALSE(Desktop.Shows(PAUSE_FIELD.Name));
      // The left press stores 77; the right press closes the editor without storing 88, so 77
      // stays.
      EXPECT_EQ(Events().at(2), PauseEvent(77)) << left;
    }
    Click("Cancel");
  };
  Run(record);
}

// Answer 1 starts recording before row index 2, which is A released. The middle click and its 50
// ms pause land between the existing pause and A released.
TEST_F(MacroManagerTest, RecordingBeforeRowThreeInsertsThere) {
  KeyAssignmentRecord record = KeyRecord(u"Hello");
  Desktop.MenuAnswer = 1;  // "Start Record before"
  Desktop.Script = [&] {
    Dialog.ListMenu(EVENT_LIST, 2, {400, 300});
    ASSERT_TRUE(Dialog.Manager()->Recording());
    Dialog.MouseButtonEvent(MOUSE_MIDDLE, true, 10, true);
    Dialog.MouseButtonEvent(MOUSE_MIDDLE, false, 60, true);
    Dialog.Manager()->StopRecording();
    Click("Cancel");
  };
  Run(record);
  // Events() reads the dialog's event list, which still holds the recording after Cancel.
  EXPECT_EQ(Events(), (std::vector<std::uint16_t>{A_DOWN, PauseEvent(100), 0x2004, PauseEvent(50), 0x6004, A_UP}));
}

// The warning colour shows only while the name equals another macro's name, not its own.
TEST_F(MacroManagerTest, ANameAnotherMacroHasShowsInTheWarningColour) {
  KeyAssignmentRecord record = KeyRecord(u"Hello");
  Desktop.Script = [&] {
    const auto type = [&](std::u16string text) {
      Desktop.SetFieldText(MACRO_NAME_FIELD.Name, text);
      Dialog.FieldEdited(MACRO_NAME_FIELD.Name);
      return Desktop.Fields[std::string(MACRO_NAME_FIELD.Name)].Warning;
    };
    EXPECT_TRUE(type(u"Empty"));
    EXPECT_FALSE(type(u"Empt"));
    EXPECT_FALSE(type(u"Hello")) << "its own name";
    EXPECT_TRUE(type(u"Empty"));
    // Enter on another macro's name selects that macro instead of renaming, so the name is no
    // longer a clash.
    Dialog.FieldCommitted(MACRO_NAME_FIELD.Name, false);  // Enter on another's name selects that macro
    EXPECT_FALSE(Desktop.Fields[std::string(MACRO_NAME_FIELD.Name)].Warning);
    Click("Cancel");
  };
  Run(record);
}

// "Hello" renamed to "Hi" in the permanent name field, then a press somewhere.
TEST_F(MacroManagerTest, APressAwayFromTheNameFieldEndsTheRenaming) {
  // Stored is the name the store holds after the press, and Shown is the text left in the field.
  struct Case {
    const char* Name;
    bool Left;
    std::string_view Under;    // the field or list under the pointer
    std::string_view Hovered;  // the control under the pointer
    std::u16string Stored, Shown;
  };
  // A left press elsewhere commits the rename and a right press undoes it. A press on New leaves
  // the typed text for New, and a press on the macro menu undoes it. A press over a list or the
  // field itself keeps the typing going without committing.
  const Case cases[] = {
      {"left elsewhere keeps the name", true, "", "", u"Hi", u"Hi"},
      {"right elsewhere restores it", false, "", "", u"Hello", u"Hello"},
      {"left on New leaves it to New", true, "", "BUTTON_New", u"Hello", u"Hi"},
      {"left on the macro menu restores it", true, "", "Macro_Select", u"Hello", u"Hello"},
      {"on a list the typing goes on", true, MACRO_LIST, "", u"Hello", u"Hi"},
      {"on the field itself", false, MACRO_NAME_FIELD.Name, "", u"Hello", u"Hi"},
  };
  for (const Case& c : cases) {
    WriteStore();
    KeyAssignmentRecord record = KeyRecord(u"Hello");
    Desktop.Script = [&] {
      Desktop.SetFieldText(MACRO_NAME_FIELD.Name, u"Hi");
      // Hovering first tells the dialog which control is under the pointer when the press arrives.
      if (!c.Hovered.empty()) {
        const SkinRect r = Dialog.Screen()->FindButton(c.Hovered)->MainArea.Rect();
        Dialog.Screen()->HandleMouse(r.Left + 2, r.Top + 2, false, true);
      }
      // The string names the field or list under the press, and an empty one means neither.
      Dialog.MousePressed(c.Left, c.Under);
      // Clearing the hover keeps one round's control out of the next.
      Dialog.Screen()->HandleMouse(1, 1, false, true);
      EXPECT_EQ(Dialog.Store().Name(0), c.Stored) << c.Name;
      EXPECT_EQ(Desktop.FieldText(MACRO_NAME_FIELD.Name), c.Shown) << c.Name;
      Click("Cancel");
    };
    Run(record);
  }
}

// A skin without a name field of its own: the field opens over the macro's row.
TEST_F(MacroManagerTest, WithoutItsOwnNameFieldRenamingHappensOverTheRow) {
  // The folder links to every default skin file except the macro manager's. That one is copied
  // without the line that places Edit_Macro_Name, so the skin has no permanent name field.
  test::TempFolder skins;
  const std::filesystem::path defaults = R36_DEFAULT_SKINS_DIR;
  for (const auto& entry : std::filesystem::directory_iterator(defaults))
    if (entry.path().filename() != "skin_macro_manager.ini")
      std::filesystem::create_symlink(entry.path(), skins.Path() / entry.path().filename());
  std::ifstream in(defaults / "skin_macro_manager.ini");
  std::ofstream out(skins.Path() / "skin_macro_manager.ini");
  for (std::string line; std::getline(in, line);)
    if (line.find("=Edit_Macro_Name,") == std::string::npos) out << line << '\n';
  // Closing flushes the copy before the dialog reads it.
  out.close();
  // This second dialog reads the edited skins folder and has no callbacks of its own.
  TFormSetup dialog{Desktop, Names, SetupDialogSetup{skins.Path().string() + "/", Config.Path(), {}, {}, {}, {}}};
  KeyAssignmentRecord record = KeyRecord(u"Hello");
  Desktop.Script = [&] {
    EXPECT_FALSE(Desktop.Shows(MACRO_NAME_FIELD.Name));
    // With no field of its own, activating a row opens the name field over that row's rectangle,
    // holding the row's name.
    dialog.ListActivated(MACRO_LIST, 1);  // a double click on "Empty"
    ASSERT_TRUE(Desktop.Shows(MACRO_NAME_FIELD.Name));
    EXPECT_EQ(Desktop.Fields[std::string(MACRO_NAME_FIELD.Name)].Area, Desktop.ListRowRect(MACRO_LIST, 1));
    EXPECT_EQ(Desktop.FieldText(MACRO_NAME_FIELD.Name), u"Empty");
    Desktop.SetFieldText(MACRO_NAME_FIELD.Name, u"Blank");
    // Here a press over the list commits the rename, unlike the permanent field, where the typing
    // goes on.
    dialog.MousePressed(true, MACRO_LIST);  // over the list as well
    EXPECT_FALSE(Desktop.Shows(MACRO_NAME_FIELD.Name));
    EXPECT_EQ(dialog.Store().Name(1), u"Blank");
    dialog.ListActivated(MACRO_LIST, 1);
    Desktop.SetFieldText(MACRO_NAME_FIELD.Name, u"Nope");
    // Esc closes the field and keeps the previous name.
    dialog.FieldCommitted(MACRO_NAME_FIELD.Name, true);
    EXPECT_FALSE(Desktop.Shows(MACRO_NAME_FIELD.Name));
    EXPECT_EQ(dialog.Store().Name(1), u"Blank") << "Esc";
    ClickOn(dialog.Screen(), "Cancel");
  };
  dialog.Execute(SetupSkinFile(SetupMode::MACRO_MANAGER), SetupMode::MACRO_MANAGER, record);
}

// The number fields follow their captions' text (6 pixels a character here), at most up to
// the caption's right edge.
TEST_F(MacroManagerTest, NumberFieldsFollowTheirCaptions) {
  // With the fake renderer, a caption of n characters is 6n pixels wide, and its field starts 8
  // pixels after the text.
  FakeTextRenderer text;
  Desktop.Text = &text;
  KeyAssignmentRecord record = KeyRecord(u"Hello");
  Desktop.Script = [&] {
    TSkin& screen = *Dialog.Screen();
    struct Case {
      std::string_view Caption, Control;
    };
    for (const Case& c : {Case{"Caption Edit Times", "Edit_Times"}, Case{"Caption Delay Fixed", "Edit_Fixed_Delay"}}) {
      const TSkinButton& label = *screen.FindButton(c.Caption);
      const int width = FakeTextRenderer::GLYPH_WIDTH * static_cast<int>(label.Caption.size());
      // For example, a 10-character caption puts its field's left edge at the text's left plus 68.
      EXPECT_EQ(screen.FindButton(c.Control)->MainArea.Left, label.TextRect.Left + width + 8) << c.Control;
    }
    EXPECT_EQ(Desktop.Fields[std::string(REPEAT_FIELD.Name)].Control, "Edit_Times");
    SetDialogLabel(screen, "Caption Edit Times", u"Repeat the macro this many times", ALIGN_LEFT, 10);
    // After the caption is replaced with a long text, placing the field again stops it at the
    // caption's right edge.
    PlaceAfterCaption(screen, &text, "Arial", "Caption Edit Times", "Edit_Times");
    EXPECT_EQ(screen.FindButton("Edit_Times")->MainArea.Left, screen.FindButton("Caption Edit Times")->MainArea.Right);
    Click("Cancel");
  };
  Run(record);
}

// Export proposes the macro's name and writes to ChosenFile. Importing that file back finds Hello
// taken and adds the macro as Hello#1.
TEST_F(MacroManagerTest, ExportThenImportGivesTheSameMacroUnderAFreeName) {
  KeyAssignmentRecord record = KeyRecord(u"Hello");
  const std::filesystem::path file = Config.Path() / "hello.macro";
  ChosenFile = file;
  Desktop.Script = [&] {
    Click("BUTTON_ExportMacro");
    Click("BUTTON_ImportMacro");
    EXPECT_EQ(Rows(MACRO_LIST), (std::vector<std::u16string>{u"Hello", u"Empty", u"Hello#1"}));
    EXPECT_EQ(Rows(EVENT_LIST).size(), 3u) << "the imported macro is shown";
    // Overwriting the export with junk makes the next import fail, so the list keeps its three
    // rows.
    std::ofstream(file, std::ios::binary) << "not a macro";
    Click("BUTTON_ImportMacro");
    EXPECT_EQ(Rows(MACRO_LIST).size(), 3u);
    Click("Cancel");
  };
  Run(record);
  // The chooser was called three times: one export and two imports. The damaged import produced
  // exactly one error, naming the file.
  ASSERT_EQ(Chooser.size(), 3u);
  EXPECT_EQ(Chooser[0], (std::pair<bool, std::u16string>{true, u"Hello"})) << "the name is proposed";
  ASSERT_EQ(Errors.size(), 1u) << "a damaged file is named, not ignored";
  EXPECT_NE(Errors[0].find(u"hello.macro"), std::u16string::npos);
}

// Row 2 of "Hello" (the pause) is current when the page opens; the page records after it
// with its own pause option ("Without delay"), which the macro's own options do not take.
TEST_F(MacroManagerTest, InsertPageRecordsAfterTheRowAndOkKeepsWhileCancelRestores) {
  // Ok keeps the recorded middle click without a pause between press and release, because of the
  // page's Without delay option. Cancel restores the three original events.
  struct Case {
    std::string_view PageButton;
    std::vector<std::uint16_t> Events;
  };
  const Case cases[] = {
      {"Ok", {A_DOWN, PauseEvent(100), 0x2004, 0x6004, A_UP}},
      {"Cancel", {A_DOWN, PauseEvent(100), A_UP}},
  };
  for (const Case& c : cases) {
    WriteStore();
    KeyAssignmentRecord record = KeyRecord(u"Hello");
    Desktop.Script = [&] {
      Dialog.ListSelection(EVENT_LIST, {1}, 1);
      ASSERT_TRUE(Enabled("Macro_Item_Insert"));
      Click("Macro_Item_Insert");
      ASSERT_TRUE(Page().IsOpen());
      EXPECT_TRUE(Desktop.Pages.contains("InsertPage"));
      EXPECT_EQ(Dialog.Screen()->FindButton("Caption Insert Option")->Caption, u"INSERT");
      EXPECT_FALSE(Desktop.Shows(REPEAT_FIELD.Name)) << "the page lies over the options";
      EXPECT_TRUE(Desktop.Shows(INSERT_FIXED_DELAY_FIELD.Name));
      EXPECT_EQ(Page().Screen()->FindButton("Insert Mode Select")->Caption, u"Start Record after");
      EXPECT_FALSE(PageEnabled("Ok")) << "nothing recorded yet";
      EXPECT_FALSE(Enabled("Ok"));
      EXPECT_FALSE(Enabled("BUTTON_Start_Record"));

      // BUTTON_Delay_OFF is the page's Without delay option, so the recording adds no pauses.
      ClickPage("BUTTON_Delay_OFF");
      ClickPage("BUTTON_Start_Record");
      ASSERT_TRUE(Dialog.Manager()->Recording());
      EXPECT_EQ(Page().Screen()->FindButton("BUTTON_Start_Record")->Caption, u"STOP");
      EXPECT_TRUE(PageEnabled("Ok"));
      // A click on the page's own controls is not recorded.
      const SkinRect cancel = Page().Screen()->FindButton("Cancel")->MainArea.Rect();
      // The left click arrives while the page's Cancel is hovered, so it counts as a click on the
      // page's own control and is not recorded.
      Page().Screen()->HandleMouse(cancel.Left + 2, cancel.Top + 2, false, true);
      Dialog.MouseButtonEvent(MOUSE_LEFT, true, 5, true);
      Dialog.MouseButtonEvent(MOUSE_LEFT, false, 8, true);
      Page().Screen()->HandleMouse(1, 1, false, true);
      // With nothing hovered, the middle click is recorded after the current pause row.
      Dialog.MouseButtonEvent(MOUSE_MIDDLE, true, 10, true);
      Dialog.MouseButtonEvent(MOUSE_MIDDLE, false, 60, true);
      ClickPage("BUTTON_Start_Record");
      EXPECT_FALSE(Dialog.Manager()->Recording());
      EXPECT_TRUE(PageEnabled("Ok")) << "the macro changed";

      // Closing the page with either button brings back the options it covered and the
      // PLAYBACK-OPTION caption.
      ClickPage(c.PageButton);
      EXPECT_FALSE(Page().IsOpen());
      EXPECT_FALSE(Desktop.Pages.contains("InsertPage"));
      EXPECT_TRUE(Desktop.Shows(REPEAT_FIELD.Name));
      EXPECT_EQ(Dialog.Screen()->FindButton("Caption Insert Option")->Caption, u"PLAYBACK-OPTION");
      EXPECT_EQ(Events(), c.Events) << c.PageButton;
      EXPECT_EQ(Dialog.Store().Slot(0).Function().Event(2), c.Events[2]) << "the store follows";
      Click("Ok");
    };
    ASSERT_EQ(Run(record), 1) << c.PageButton;
    // The page's Without delay choice does not reach the macro: it keeps RECORD_DELAY_ON without
    // RECORD_FIXED_DELAY.
    EXPECT_EQ(record.RecordFlags() & (RECORD_DELAY_ON | RECORD_FIXED_DELAY), RECORD_DELAY_ON)
        << "the macro keeps its own pause option";
    EXPECT_EQ(std::as_const(record).Function().EventCount(), static_cast<int>(c.Events.size())) << c.PageButton;
  }
}

// The delay page: a pause of the typed length (20 ms when nothing is typed) before or
// after the current row.
TEST_F(MacroManagerTest, DelayPageInsertsThePauseItsFieldNames) {
  // Selected is the row that is current after the insert: the new pause, at index 1 when inserted
  // after row 0 and at index 0 when inserted before it.
  struct Case {
    int MenuTag;
    std::u16string Typed;
    std::vector<std::uint16_t> Events;
    int Selected;
  };
  // An empty field gives the 20 ms default, and 5000 is cut to 1000, the longest pause this page
  // inserts.
  const Case cases[] = {
      {INSERT_DELAY_AFTER, u"250", {A_DOWN, PauseEvent(250), PauseEvent(100), A_UP}, 1},
      {INSERT_DELAY_BEFORE, u"", {PauseEvent(20), A_DOWN, PauseEvent(100), A_UP}, 0},
      {INSERT_DELAY_AFTER, u"5000", {A_DOWN, PauseEvent(1000), PauseEvent(100), A_UP}, 1},
  };
  for (const Case& c : cases) {
    WriteStore();
    KeyAssignmentRecord record = KeyRecord(u"Hello");
    Desktop.MenuAnswer = c.MenuTag;
    Desktop.Script = [&] {
      // Row 0, A pressed, is made current and alone selected, so the pause goes before or after
      // it.
      Dialog.ListSelection(EVENT_LIST, {0}, 0);
      Click("Macro_Item_Insert");
      ClickPage("Insert Mode Select");
      ASSERT_TRUE(Desktop.Pages.contains("InsertDelayPage"));
      EXPECT_EQ(Page().DelayScreen()->FindButton("Caption Delay Fixed")->Caption, u"Insert Delay");
      EXPECT_FALSE(Desktop.Shows(INSERT_FIXED_DELAY_FIELD.Name));
      EXPECT_EQ(Desktop.FieldText(INSERT_DELAY_FIELD.Name), u"20");
      EXPECT_FALSE(PageEnabled("BUTTON_Start_Record"));
      EXPECT_TRUE(PageEnabled("Ok"));
      Desktop.SetFieldText(INSERT_DELAY_FIELD.Name, c.Typed);
      Dialog.FieldEdited(INSERT_DELAY_FIELD.Name);
      ClickPage("Ok");
      EXPECT_FALSE(Desktop.Pages.contains("InsertDelayPage"));
      // The inserted pause becomes the only selected row.
      EXPECT_EQ(Dialog.Events().Current(), c.Selected);
      EXPECT_EQ(Dialog.Events().SelectedCount(), 1);
      Click("Ok");
    };
    ASSERT_EQ(Run(record), 1);
    EXPECT_EQ(Events(), c.Events) << std::string(c.Typed.begin(), c.Typed.end());
  }
}

}  // namespace
}  // namespace r36

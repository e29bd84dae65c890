/*
 * Drives the setup dialog hosted on a DialogWindow through its modes and checks where the window
 * lays its edit fields, lists and pages over the skin's controls, what those fields accept, and
 * where popup menus are anchored. The fixture first saves a store holding one 60-event macro into
 * a temporary config folder. It then builds the window with a popup callback that records each
 * request and returns menuAnswer_, and hands window and folder to the dialog. Each test goes
 * through RunMode, which queues its check with WhenShown and runs Execute until the check's Cancel
 * click ends the modal loop.
 */
#include "qt/dialog_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <cstdlib>

#include "app/dialogs/setup_dialog.h"
#include "assign/assign_function.h"
#include "device/event_word.h"
#include "macro/macro_files.h"
#include "qt/dialog_test_rig.h"
#include "qt/skin_list.h"
#include "skin/key_names.h"
#include "support/temp_folder.h"

namespace r36 {
namespace {

// The setup dialog on its desktop window, for every mode this window builds: what it hosts
// where, where its menus open, and a picture of each screen.
class DialogWindowTest : public test::DialogTest {
 protected:
  DialogWindowTest() {
    // The store is written to disk before any test runs, so the dialog finds this macro when it
    // loads its config folder.
    MacroStore store;
    // A long macro: key R pressed and released 20 times with pauses between.
    KeyAssignmentRecord macro = DefaultMacroRecord();
    macro.SetName(u"Rapid reload");
    const FunctionView function = macro.Function();
    // Each group of three events is the first code, a 30 ms pause, then the second code; 60 events
    // make 20 groups, and event 1 is the pause that the manager test reads back as "30 ms".
    for (int i = 0; i < 60; ++i) function.SetEvent(i, i % 3 == 0 ? 0x0015 : (i % 3 == 1 ? PauseEvent(30) : 0x4015));
    // The count is set after the events are written, so the function reports all 60.
    function.SetEventCount(60);
    store.Append(macro);
    // A failed save does not stop the fixture, but every macro test after it would find an empty
    // store.
    EXPECT_TRUE(SaveStore(config_.Path(), store));
  }

  // Runs the dialog in `mode`; `check` looks at the shown window, then the dialog is
  // cancelled.
  void RunMode(SetupMode mode, const std::function<void(SkinDialog&)>& check, std::u16string_view macro = {}) {
    // Indexed by the mode's integer value, so there is one entry per mode and the order must
    // follow the enum's order.
    static constexpr int ENTRIES[] = {3, 2, 1, 0, 0};
    KeyAssignmentRecord record = SetupWorkRecord(nullptr, mode, ENTRIES[static_cast<int>(mode)]);
    // An empty view leaves the record unnamed; the macro tests pass "Rapid reload" so the dialog
    // opens on the stored macro.
    record.SetName(macro);
    // Capturing by reference is sound because Execute below runs the modal loop, and with it this
    // step, before RunMode returns.
    WhenShown([&](SkinDialog& dialog) {
      check(dialog);
      SaveScreenshot(dialog, QStringLiteral("setup_dialog_mode_%1").arg(static_cast<int>(mode)));
      // The step must end the dialog, or Execute would never return; if Cancel is missing, Click
      // records a failure and finishes the dialog itself.
      Click(dialog, "Cancel");
    });
    // Cancel is the only answer expected here, since every check ends with the Cancel click.
    EXPECT_EQ(dialog_.Execute(SetupSkinFile(mode), mode, record), DIALOG_CANCEL);
    EXPECT_EQ(window_.Window(), nullptr) << "the window goes with its screen";
  }

  // Where the field is, as a rectangle of the window.
  static QRect ControlRect(SkinDialog& dialog, std::string_view control) {
    // The control must exist in the skin; its skin rectangle is used as it stands because the
    // fields are children of the dialog and share its coordinates.
    const SkinRect area = dialog.Skin()->FindButton(control)->MainArea.Rect();
    return {area.Left, area.Top, area.Width(), area.Height()};
  }
  // Returns a reference so checks can use the field directly; a missing field is recorded and then
  // aborts the run, since no reference could be returned.
  QLineEdit& Field(const FieldDescription& field) {
    QLineEdit* edit = window_.Field(field.Name);
    if (edit == nullptr) {
      ADD_FAILURE() << "no field " << field.Name;
      std::abort();
    }
    return *edit;
  }
  // False both when the window has no such field and when the field exists but is hidden.
  bool Shown(const FieldDescription& field) {
    return window_.Field(field.Name) != nullptr && window_.Field(field.Name)->isVisible();
  }

  // Its path is both where the constructor saves the macro store and the config folder the dialog
  // reads.
  test::TempFolder config_;
  std::vector<PopupRequest> menus_;
  // Returned by the popup callback for every menu; tests that need another choice set it before
  // the click that opens the menu.
  int menuAnswer_ = 1;
  // Members are built in declaration order, so the window exists before dialog_, which takes it by
  // reference. The context lambda returns a copy of the rig's context on each call.
  DialogWindow window_{[this] { return context_; },
                       [this](const PopupRequest& request) {
                         menus_.push_back(request);
                         return menuAnswer_;
                       }};
  KeyNames names_;
  // config_ is declared before this member, so its path is ready when the dialog is built.
  TFormSetup dialog_{window_, names_, SetupDialogSetup{R36_DEFAULT_SKINS_DIR "/", config_.Path(), {}, {}, {}, {}}};
};

// Both keyboard modes must place the key field over their own key control and give it focus.
TEST_F(DialogWindowTest, KeyModesHostAFocusedReadOnlyKeyField) {
  struct Case {
    SetupMode Mode;
    const char* KeyControl;
  };
  // Only KEY_FIRE also shows a speed field, which the check at the end of the step compares per
  // mode.
  for (const Case c : {Case{SetupMode::COMBINATION, "Single Key"}, Case{SetupMode::KEY_FIRE, "btn"}}) {
    RunMode(c.Mode, [&](SkinDialog& dialog) {
      QLineEdit& key = Field(KEY_FIELD);
      EXPECT_TRUE(key.isVisible());
      EXPECT_TRUE(key.isReadOnly());
      // The field may be smaller than the control but must lie wholly inside it.
      EXPECT_TRUE(ControlRect(dialog, c.KeyControl).contains(key.geometry())) << static_cast<int>(c.Mode);
      EXPECT_EQ(dialog.focusWidget(), &key) << static_cast<int>(c.Mode);  // takes the keys once the window is active
      EXPECT_EQ(Shown(SPEED_FIELD), c.Mode == SetupMode::KEY_FIRE);
      // The object name is part of what is checked, so renaming the field breaks this test.
      EXPECT_EQ(key.objectName(), QStringLiteral("TntCenterEditKeyboard"));
    });
  }
}

// The speed field starts at "1". Typing "4a2" at its end gives "142" because the letter is
// refused, a fourth digit is refused, and a lone "0" becomes "1".
TEST_F(DialogWindowTest, MouseFireOpensItsMenuUnderTheButtonAndFieldsTakeDigitsOnly) {
  RunMode(SetupMode::MOUSE_FIRE, [&](SkinDialog& dialog) {
    EXPECT_FALSE(Shown(KEY_FIELD));
    QLineEdit& speed = Field(SPEED_FIELD);
    EXPECT_TRUE(ControlRect(dialog, "speed").contains(speed.geometry()));
    EXPECT_EQ(speed.text(), QStringLiteral("1"));
    // Focus is set first so the typed keys reach the field's validator as real input.
    speed.setFocus();
    QTest::keyClicks(&speed, QStringLiteral("4a2"));
    EXPECT_EQ(speed.text(), QStringLiteral("142")) << "digits only, after the 1 that was there";
    QTest::keyClicks(&speed, QStringLiteral("7"));
    EXPECT_EQ(speed.text(), QStringLiteral("142")) << "three digits at most";
    // Selecting all makes the typed "0" replace the text instead of adding to it.
    speed.selectAll();
    QTest::keyClicks(&speed, QStringLiteral("0"));
    EXPECT_EQ(speed.text(), QStringLiteral("1")) << "clamped to the least speed";

    // A skin click opens the menu through the window's popup callback, which records the request
    // in menus_.
    Click(dialog, "btn");
    ASSERT_EQ(menus_.size(), 1u);
    // The anchor is in screen coordinates, so the control's rectangle is moved by the dialog's
    // position. QRect::bottom() is top + height - 1, so the anchor's bottom is the first row below
    // the button.
    const QRect button = ControlRect(dialog, "btn").translated(dialog.geometry().topLeft());
    EXPECT_EQ(menus_[0].Anchor.Left, button.left());
    EXPECT_EQ(menus_[0].Anchor.Bottom, button.bottom() + 1);
    // The popup callback answered menuAnswer_'s default of 1, and the caption checked here follows
    // that answer.
    EXPECT_EQ(CaptionOf(dialog, "btn"), u"RB Click");
  });
}

TEST_F(DialogWindowTest, MacroChoiceShowsTheStoresMacroInItsMenu) {
  RunMode(SetupMode::MACRO_CHOICE, [&](SkinDialog& dialog) {
    EXPECT_TRUE(Shown(REPEAT_FIELD));
    EXPECT_EQ(Field(REPEAT_FIELD).text(), QStringLiteral("1"));
    // Cleared so that only the menu opened by the next click is counted.
    menus_.clear();
    Click(dialog, "Macro Select");
    ASSERT_EQ(menus_.size(), 1u);
    // One item, because the store saved by the constructor holds one macro.
    ASSERT_EQ(menus_[0].Items.size(), 1u);
    EXPECT_EQ(menus_[0].Items[0].Caption, u"Rapid reload");
  });
}

TEST_F(DialogWindowTest, MacroManagerShowsTheMacrosAndTheEventsOfTheKeysMacro) {
  RunMode(
      SetupMode::MACRO_MANAGER,
      [&](SkinDialog& dialog) {
        // Both lists are found by object name among the dialog's children.
        auto* macros = dialog.findChild<SkinList*>(QString::fromLatin1(MACRO_LIST.data()));
        auto* events = dialog.findChild<SkinList*>(QString::fromLatin1(EVENT_LIST.data()));
        ASSERT_NE(macros, nullptr);
        ASSERT_NE(events, nullptr);
        EXPECT_EQ(macros->count(), 1);
        // The macro named in the record is the one selected on opening.
        EXPECT_TRUE(macros->item(0)->isSelected());
        EXPECT_EQ(events->count(), 60);
        // Row 1 is the first pause of the constructor's macro, shown with its unit.
        EXPECT_EQ(events->item(1)->text(), QStringLiteral("30 ms"));
        EXPECT_TRUE(ControlRect(dialog, "BUTTON_List_key_sequence_ex").contains(events->geometry()));
        // 60 rows are more than the list area shows, so its scroll bar must appear.
        EXPECT_TRUE(events->verticalScrollBar()->isVisible()) << "60 rows do not fit";
        EXPECT_EQ(Field(MACRO_NAME_FIELD).text(), QStringLiteral("Rapid reload"));

        // Double-clicking a pause opens its editor over the row.
        dialog_.ListActivated(EVENT_LIST, 1);
        // The pause editor is a field of the window like the others and appears once the row is
        // activated.
        QLineEdit& pause = Field(PAUSE_FIELD);
        EXPECT_TRUE(pause.isVisible());
        // The list is disabled while the editor is open so it cannot change under it.
        EXPECT_FALSE(events->isEnabled());
        SaveScreenshot(dialog, QStringLiteral("macro_manager_pause_editor"));
        // Typed with its unit attached; Return commits it, and the row then reads "250 ms".
        pause.setText(QStringLiteral("250ms"));
        QTest::keyClick(&pause, Qt::Key_Return);
        EXPECT_FALSE(pause.isVisible());
        EXPECT_EQ(events->item(1)->text(), QStringLiteral("250 ms"));
      },
      u"Rapid reload");
}

// Inserting after row 1 with a delay of 250 opens the insert page over the options, swaps in the
// delay page, and on Ok adds one row at index 2.
TEST_F(DialogWindowTest, InsertPageLiesOverTheOptionsAndTheDelayPageInsideIt) {
  RunMode(
      SetupMode::MACRO_MANAGER,
      [&](SkinDialog& dialog) {
        // Row 1 is selected so the insertion lands after it, at index 2.
        dialog_.ListSelection(EVENT_LIST, {1}, 1);
        Click(dialog, "Macro_Item_Insert");
        // Pages are separate skinned widgets the window hosts by name.
        SkinWidget* page = window_.Page("InsertPage");
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->isVisible());
        // The page is placed at the top-left of the control that reserves its space.
        EXPECT_EQ(page->pos(), ControlRect(dialog, "Page Insert Option").topLeft());
        EXPECT_FALSE(Shown(REPEAT_FIELD)) << "the page covers the options";
        QLineEdit& fixed = Field(INSERT_FIXED_DELAY_FIELD);
        EXPECT_TRUE(fixed.isVisible());
        // The field belongs to the page, so it hides with it.
        EXPECT_EQ(fixed.parentWidget(), page);
        SaveScreenshot(dialog, QStringLiteral("macro_manager_insert_page"));

        // Set before the click because the popup callback returns this value as the menu's answer.
        menuAnswer_ = INSERT_DELAY_AFTER;
        // The mode control is on the page's own screen, not the dialog's, so the click goes to the
        // page's skin.
        ASSERT_TRUE(Click(*page->Skin(), "Insert Mode Select"));
        SkinWidget* delay = window_.Page("InsertDelayPage");
        ASSERT_NE(delay, nullptr);
        EXPECT_TRUE(delay->isVisible());
        // The delay page replaces the fixed-delay part of the insert page.
        EXPECT_FALSE(fixed.isVisible());
        QLineEdit& length = Field(INSERT_DELAY_FIELD);
        EXPECT_TRUE(length.isVisible());
        // The delay field starts at 20.
        EXPECT_EQ(length.text(), QStringLiteral("20"));
        SaveScreenshot(dialog, QStringLiteral("macro_manager_delay_page"));
        // Selecting all makes "250" replace the default instead of adding to it.
        length.selectAll();
        QTest::keyClicks(&length, QStringLiteral("250"));
        // Ok on the page commits the insertion and closes the page, bringing the options back.
        ASSERT_TRUE(Click(*page->Skin(), "Ok"));
        EXPECT_FALSE(page->isVisible());
        EXPECT_TRUE(Shown(REPEAT_FIELD));
        auto* events = dialog.findChild<SkinList*>(QString::fromLatin1(EVENT_LIST.data()));
        ASSERT_NE(events, nullptr);
        // 60 events plus the one inserted.
        EXPECT_EQ(events->count(), 61);
        EXPECT_EQ(events->item(2)->text(), QStringLiteral("250 ms"));
      },
      u"Rapid reload");
}

}  // namespace
}  // namespace r36

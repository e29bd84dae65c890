/*
 * These tests check ManagerEnabling, which turns a MacroManagerState snapshot into the enabled
 * state of each macro manager control. Every case starts from Usual() and changes one aspect
 * through a lambda, and the table lists the flags expected afterwards. Some flags always move
 * together and are checked against one column: InsertDelay with MenuInsert, ItemDelete with
 * MenuDelete, and Import with New.
 */
#include "app/dialogs/macro_manager_rules.h"

#include <gtest/gtest.h>

namespace r36 {
namespace {

// A selected, named macro among 3 with 5 events, row 2 (index 1) alone selected and current.
MacroManagerState Usual() {
  MacroManagerState s;
  s.MacroSelected = true;
  s.SelectedNamed = true;
  s.MacroCount = 3;
  s.InsertPagesAvailable = true;
  s.Items = 5;
  s.Selected = 1;
  s.Current = 1;
  s.FirstSelected = 1;
  s.LastSelected = 1;
  return s;
}

// Edit Delay is offered only when a pause is current. The first row disables Up and the last row
// disables Down. Two selected rows, or a full list of MAX_EVENTS, disable inserting. Having no
// caret, having no macro, or recording disables every event control.
TEST(MacroManagerRules, EventListControlsFollowSelectionCountAndCaret) {
  struct Case {
    const char* Name;
    void (*Change)(MacroManagerState&);
    bool Menu, MenuInsert, MenuEditDelay, MenuDelete, Up, Down, Insert;
  };
  // Each row lists Menu, MenuInsert, MenuEditDelay, MenuDelete, Up, Down and Insert, in the order
  // of the Case fields.
  const Case cases[] = {
      {"usual", [](MacroManagerState&) {}, true, true, false, true, true, true, true},
      {"a pause is current", [](MacroManagerState& s) { s.CurrentKind = EventKind::PAUSE; }, true, true, true, true,
       true, true, true},
      {"first row", [](MacroManagerState& s) { s.Current = s.FirstSelected = s.LastSelected = 0; }, true, true, false,
       true, false, true, true},
      {"last row", [](MacroManagerState& s) { s.Current = s.FirstSelected = s.LastSelected = 4; }, true, true, false,
       true, true, false, true},
      {"two selected",
       [](MacroManagerState& s) {
         s.Selected = 2;
         s.LastSelected = 2;
       },
       true, false, false, true, true, true, false},
      {"125 events", [](MacroManagerState& s) { s.Items = MAX_EVENTS; }, true, false, false, true, true, true, false},
      {"items but no caret", [](MacroManagerState& s) { s.Current = -1; }, false, false, false, false, false, false,
       false},
      {"no macro", [](MacroManagerState& s) { s.MacroSelected = false; }, false, false, false, false, false, false,
       false},
      {"recording", [](MacroManagerState& s) { s.Recording = true; }, false, false, false, false, false, false, false},
      {"empty list",
       [](MacroManagerState& s) {
         s.Items = 0;
         s.Selected = 0;
         s.Current = -1;
         s.FirstSelected = s.LastSelected = -1;
       },
       true, false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    MacroManagerState state = Usual();
    c.Change(state);
    // ManagerEnabling is a pure function of the state, so each row builds a fresh state and needs
    // no dialog.
    const MacroManagerEnabling e = ManagerEnabling(state);
    EXPECT_EQ(e.Menu, c.Menu) << c.Name;
    EXPECT_EQ(e.MenuInsert, c.MenuInsert) << c.Name;
    EXPECT_EQ(e.InsertDelay, c.MenuInsert) << c.Name;
    EXPECT_EQ(e.MenuEditDelay, c.MenuEditDelay) << c.Name;
    EXPECT_EQ(e.MenuDelete, c.MenuDelete) << c.Name;
    EXPECT_EQ(e.ItemDelete, c.MenuDelete) << c.Name;
    EXPECT_EQ(e.ItemUp, c.Up) << c.Name;
    EXPECT_EQ(e.ItemDown, c.Down) << c.Name;
    EXPECT_EQ(e.ItemInsert, c.Insert) << c.Name;
  }
}

// A store of 100 macros disables New and Copy, unless an unnamed macro exists, which re-enables
// New. Export needs a named selection. An open insert page, like recording, disables the macro
// buttons, but it still leaves Delete All enabled. Delete All needs events.
TEST(MacroManagerRules, MacroButtonsFollowTheStoreAndTheSelection) {
  struct Case {
    const char* Name;
    void (*Change)(MacroManagerState&);
    bool New, Delete, Export, Copy, Options, DeleteAll;
  };
  // Each row lists New, Delete, Export, Copy, Options and DeleteAll, in the order of the Case
  // fields.
  const Case cases[] = {
      {"usual", [](MacroManagerState&) {}, true, true, true, true, true, true},
      {"unnamed selected", [](MacroManagerState& s) { s.SelectedNamed = false; }, true, true, false, true, true, true},
      {"store full", [](MacroManagerState& s) { s.MacroCount = 100; }, false, true, true, false, true, true},
      {"store full with an unnamed one",
       [](MacroManagerState& s) {
         s.MacroCount = 100;
         s.UnnamedMacro = true;
       },
       true, true, true, false, true, true},
      {"nothing selected", [](MacroManagerState& s) { s.MacroSelected = false; }, true, false, false, false, false,
       false},
      {"recording", [](MacroManagerState& s) { s.Recording = true; }, false, false, false, false, false, false},
      {"insert page open", [](MacroManagerState& s) { s.InsertPageOpen = true; }, false, false, false, false, false,
       true},
      {"no events",
       [](MacroManagerState& s) {
         s.Items = 0;
         s.Selected = 0;
       },
       true, true, true, true, true, false},
  };
  for (const Case& c : cases) {
    MacroManagerState state = Usual();
    c.Change(state);
    const MacroManagerEnabling e = ManagerEnabling(state);
    EXPECT_EQ(e.New, c.New) << c.Name;
    EXPECT_EQ(e.Import, c.New) << c.Name;
    EXPECT_EQ(e.Delete, c.Delete) << c.Name;
    EXPECT_EQ(e.Export, c.Export) << c.Name;
    EXPECT_EQ(e.Copy, c.Copy) << c.Name;
    EXPECT_EQ(e.Options, c.Options) << c.Name;
    EXPECT_EQ(e.DeleteAll, c.DeleteAll) << c.Name;
    // The lists and Ok are enabled exactly when neither recording nor an insert page is under way.
    EXPECT_EQ(e.Lists && e.Ok, !state.Recording && !state.InsertPageOpen) << c.Name;
  }
}

}  // namespace
}  // namespace r36

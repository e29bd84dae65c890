/*
 * Works out which controls of the macro manager are enabled, as a pure function of a state
 * snapshot. While recording or the insert page is open, the general buttons are off. The event
 * menu and item buttons depend on the caret, the number of selected events and where they lie.
 */
#include "app/dialogs/macro_manager_rules.h"

#include "macro/macro_store.h"

namespace r36 {

MacroManagerEnabling ManagerEnabling(const MacroManagerState& s) {
  MacroManagerEnabling e;
  // Recording and the insert page keep everything but their own controls.
  const bool busy = s.Recording || s.InsertPageOpen;
  const bool free = !busy;

  // New and Import stay possible at capacity when an unnamed macro exists.
  e.New = free && !s.InsertRecording && (s.MacroCount < MACRO_STORE_CAPACITY || s.UnnamedMacro);
  e.Import = e.New;
  e.Delete = free && s.MacroSelected;
  e.Export = free && s.MacroSelected && s.SelectedNamed;
  e.Copy = free && s.MacroSelected && s.MacroCount < MACRO_STORE_CAPACITY;
  e.Options = free && s.MacroSelected && !s.InsertRecording;
  e.NameField = free && !s.InsertRecording;
  e.MacroSelect = free && s.MacroCount > 0;
  e.Lists = free;
  e.Ok = free;

  // Events without a caret (for example Items 3, Current -1) disable the whole menu and the item
  // buttons.
  const bool caretMissing = s.Items > 0 && s.Current < 0;
  e.Menu = s.MacroSelected && !s.Recording && !caretMissing;
  if (e.Menu) {
    const bool oneSelected = s.Selected == 1;
    e.MenuInsert = oneSelected && s.Items < MAX_EVENTS;
    e.MenuEditDelay = s.Items > 0 && oneSelected && s.CurrentKind == EventKind::PAUSE;
    e.MenuDelete = s.Items > 0 && s.Selected > 0;
    e.InsertDelay = e.MenuInsert;
    e.ItemDelete = e.MenuDelete;
    e.ItemUp = s.Selected > 0 && s.FirstSelected > 0;
    // Down needs a selected event below the last one: with 5 items, LastSelected 4 disables it.
    e.ItemDown = s.Selected > 0 && s.LastSelected >= 0 && s.LastSelected < s.Items - 1;
    e.ItemInsert = s.InsertPagesAvailable && oneSelected && s.Items < MAX_EVENTS;
  }
  // Only recording, not the insert page, blocks deleting every event.
  e.DeleteAll = s.MacroSelected && !s.Recording && s.Items > 0;
  return e;
}

}  // namespace r36

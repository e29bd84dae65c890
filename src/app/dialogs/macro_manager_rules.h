#pragma once
// Which controls of the macro manager a person may use, from the state of the dialog:
// re-evaluated after every change.

#include "macro/macro_event_list.h"

namespace r36 {

struct MacroManagerState {
  bool MacroSelected = false;
  bool SelectedNamed = false;
  int MacroCount = 0;
  bool UnnamedMacro = false;  // the store holds a macro without a name
  bool Recording = false;
  bool InsertPageOpen = false;
  bool InsertRecording = false;  // recording started from the insert page
  bool InsertPagesAvailable = false;
  int Items = 0;     // N: events in the list
  int Selected = 0;  // S: selected events
  int Current = -1;  // the caret row
  EventKind CurrentKind = EventKind::KEY_PRESS;
  int FirstSelected = -1;
  int LastSelected = -1;
};

struct MacroManagerEnabling {
  // The macro buttons.
  bool New = false, Import = false, Delete = false, Export = false, Copy = false;
  // The repeat and pause fields, the pause, record-mode and loop buttons.
  bool Options = false;
  bool NameField = false;
  bool MacroSelect = false;
  // The event-list buttons.
  bool InsertDelay = false, ItemDelete = false, ItemUp = false, ItemDown = false, ItemInsert = false;
  bool DeleteAll = false;
  // The item menu and its groups: the insert and record items, "Edit Delay", "Delete".
  bool Menu = false, MenuInsert = false, MenuEditDelay = false, MenuDelete = false;
  // The two lists and "Ok".
  bool Lists = false, Ok = false;
};

MacroManagerEnabling ManagerEnabling(const MacroManagerState& state);

}  // namespace r36

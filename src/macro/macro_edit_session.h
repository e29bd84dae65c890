#pragma once
// Everything the macro dialogs edit: the macro store, the edit record (the copy of the key
// assignment being set up), the working event list and the selected macro. While a macro is
// edited the event list is the master copy of its events; BuildMacroBlock writes them into
// the edit record and the store, FillListFromBlock reads them back.
//
// The edit record's header (bytes 0..45: repeat mode and counts, pause options, key
// combination choices) belongs to the key being edited, its function block to the macro:
// loading a macro for editing keeps the header and takes only the name and the events.

#include <string>
#include <string_view>

#include "device/key_assignment_record.h"
#include "macro/macro_event_list.h"
#include "macro/macro_store.h"

namespace r36 {

class KeyNames;

class MacroEditSession {
 public:
  // An empty store, the default record under edit, no macro selected.
  MacroEditSession();

  MacroStore& Store() { return store_; }
  const MacroStore& Store() const { return store_; }
  // The store as last read from or written to its file; MarkStored() takes the store.
  const MacroStore& StoredBase() const { return storedBase_; }
  void MarkStored() { storedBase_ = store_; }
  KeyAssignmentRecord& EditRecord() { return editRecord_; }
  const KeyAssignmentRecord& EditRecord() const { return editRecord_; }
  MacroEventList& Events() { return events_; }
  const MacroEventList& Events() const { return events_; }
  // The selected macro, -1 for none.
  int SelectedMacro() const { return store_.IsValidIndex(selected_) ? selected_ : -1; }
  // The repeat count BuildMacroBlock gives the macro, 1..255: what the dialogs' repeat field
  // shows and what is typed into it. A count outside the range is taken as its nearest end.
  int RepeatCount() const { return repeatCount_; }
  void SetRepeatCount(int count);

  // Appends a macro holding the default record under `name` (at most 15 characters); the
  // edit record becomes that record. -1 when the store is full.
  int NewMacro(std::u16string_view name);
  // Copies the edit record into macro `index`. False for an index outside the store.
  bool StoreEdit(int index);
  // Gives the edit record `name` and stores it into macro `index`. False for an invalid
  // index or an empty name.
  bool SetNameAndStore(int index, std::u16string_view name);
  // Renames macro `index`; with `alsoEdit` the edit record gets the same name.
  bool Rename(int index, std::u16string_view name, bool alsoEdit);
  // Removes macro `index`; the macro now at that position (or the last one, or none) is
  // selected and loaded for editing.
  bool Delete(int index);
  // Selects macro `index` and loads it into the edit record, keeping the header except the
  // name. Any other index selects nothing and resets the edit record to the default record.
  // The event list is not touched: FillListFromBlock shows the loaded events.
  void LoadForEdit(int index);
  // Names unnamed macros (all of them, or only the selected one) "New-00001" and on, each
  // with the smallest number no macro uses. The edit record follows the selected macro.
  void NameUnnamed(bool all);

  // New macro from the name field: a name not in use goes to an unnamed macro (reset to the
  // default record) or to a new one; a name in use selects an unnamed macro as it is or
  // adds a new unnamed one. The macro is selected and loaded. Answers its index, or -1
  // when the store is full.
  int NewMacroFromField(std::u16string_view name);
  // Appends the whole edit record as "Copy-nnnnn" (the smallest free n in 0..99), selects it
  // and answers its index; -1 when no macro is selected, the store is full or every such
  // name is in use.
  int Copy();
  // Enter in the name field of the selected macro: a free name is given to it (and stored
  // with the edit record); an empty name gives an unnamed macro a "New-" name; the name of
  // another macro M renames nothing, deletes the selected macro when it is unnamed and
  // selects M.
  void ConfirmRename(std::u16string_view name);
  // Esc in the name field: deletes the selected macro when it is unnamed and selects again
  // the macro that was selected before renaming began.
  void CancelRename(int previousSelection);

  // Writes the event list into the edit record as a macro, with the session's repeat count,
  // and stores it into the selected macro. False, and nothing changes, when no macro is
  // selected.
  bool BuildMacroBlock();
  // Empties the event list and fills it from the edit record's events; events no item can
  // show are left out. A pause turns `DelayOn` on.
  void FillListFromBlock(const KeyNames& keyNames);

  // A macro can be exported when one is selected and has a name and events.
  bool CanExport() const;

 private:
  MacroStore store_;
  MacroStore storedBase_;
  KeyAssignmentRecord editRecord_;
  MacroEventList events_;
  int selected_ = -1;
  int repeatCount_ = 1;
};

}  // namespace r36

#pragma once
// Macros that arrive from outside the macro manager: macro files, macros read back from the
// keyboard and macros inside a profile loaded from a file. Each makes sure the macro is in
// the store without taking the name of a different macro.

#include <filesystem>

#include "base/result.h"
#include "device/key_assignment_record.h"

namespace r36 {

class MacroEditSession;
class MacroStore;

// Reads a macro file into the session's store. The name gets "#1", "#2", ... when it is in
// use; the macro goes into an unnamed slot or a new one and keeps the edit record's header.
// Unnamed macros are then named, and the imported macro is selected and loaded for editing
// (the caller shows its events with FillListFromBlock). Answers the macro's index, or an
// error when the file cannot be used, the store is full or no free name is left; then the
// store is unchanged.
Result<int> ImportMacro(MacroEditSession& session, const std::filesystem::path& path);

// For a macro assignment read back from the keyboard: reloads the store from the config
// folder, gives the record a fresh header and the name of the stored macro with the same
// events, or stores it as "[nnnnn]" and saves the store. Records without events or of
// another kind are left alone. An error reports a damaged store file, a full store or a
// failed save; the record and the store are still updated as far as possible.
Status TakeOverDeviceMacro(KeyAssignmentRecord& record, MacroStore& store, const std::filesystem::path& configFolder);

// For a macro assignment of a profile read from a file: reloads the store; a macro with the
// record's name and events is already there; a new name is stored under it; the same name
// with other events is stored as "name#n" (or, when a macro with the same events already
// has such a name, the record takes that name). Saves the store when it adds a macro.
// Errors as for TakeOverDeviceMacro.
Status MergeProfileMacro(KeyAssignmentRecord& record, MacroStore& store, const std::filesystem::path& configFolder);
// The same merge in memory only: answers whether the store gained a macro, or an error
// (full store, no free name) with the store unchanged.
Result<bool> MergeMacroInto(KeyAssignmentRecord& record, MacroStore& store);

}  // namespace r36

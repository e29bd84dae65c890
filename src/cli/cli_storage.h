#pragma once
// Loading the stored files for r36ctl. Profiles: read-only for commands that only show,
// or the program's own load (damaged files replaced by defaults) for commands that change
// them; a damaged file is reported on stderr. The macro store is never repaired here.

#include "base/result.h"
#include "cli/cli_context.h"
#include "device/profile_store.h"
#include "macro/macro_store.h"

namespace r36::cli {

// Reads the profile files and "config_R36.ini" without writing anything; a missing or
// damaged profile reads as the default profile.
ProfileStore ReadProfiles(const CliContext& context);

// Loads as the program does before a change; fails when the folder cannot be written.
Result<ProfileStore> LoadProfilesForChange(const CliContext& context);

// Reads "macro.kiv" without changing it: a missing file is an empty store, a damaged one
// an error (so that no command replaces it with an empty store).
Result<MacroStore> ReadMacroStore(const CliContext& context);

// After a change of profile `index`'s keys on disk: when it is the profile the keyboard
// runs, says on stderr that the keyboard keeps the old keys until `r36ctl apply`.
void NoteKeyboardKeepsOldKeys(const ProfileStore& store, int index);

// "1".."5" on the command line is profile 0..4.
std::optional<int> ParseProfileNumber(std::string_view text);

}  // namespace r36::cli

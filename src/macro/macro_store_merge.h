#pragma once
// Two programs changing the macro store at once (the window's macro manager and r36ctl):
// what the other one changed since this one read the file is merged into this one's store
// before it is saved, so that neither side's macros are lost.

#include "macro/macro_store.h"

namespace r36 {

// `base` is the store as this side read it, `theirs` the file as it is now. Macros `theirs`
// added are appended to `ours` (a name `ours` also added keeps this side's macro), and
// macros `theirs` changed replace this side's copy where this side left it as it was.
// Macros the other side deleted stay: this side may still show or use them. The
// positions of `ours`'s macros do not change.
void MergeChangesFrom(const MacroStore& base, const MacroStore& theirs, MacroStore& ours);

}  // namespace r36

/*
 * Walks the other side's macros by name. Those the base lacked are appended unless ours has the
 * name; those changed since the base replace ours only where ours still equals the base.
 */
#include "macro/macro_store_merge.h"

namespace r36 {

void MergeChangesFrom(const MacroStore& base, const MacroStore& theirs, MacroStore& ours) {
  for (int i = 0; i < theirs.Count(); ++i) {
    const KeyAssignmentRecord& macro = theirs.Slot(i);
    const int inBase = base.FindByName(macro.Name());
    const int inOurs = ours.FindByName(macro.Name());
    if (inBase < 0) {
      if (inOurs < 0) ours.Append(macro);
    } else if (inOurs >= 0 && base.Slot(inBase) != macro && ours.Slot(inOurs) == base.Slot(inBase)) {
      ours.Slot(inOurs) = macro;
    }
  }
}

}  // namespace r36

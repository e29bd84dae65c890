/*
 * Compares two functions' event lists: unequal counts differ at once, then at most MAX_EVENTS
 * words are compared pairwise.
 */
#include "device/function_entry.h"

#include <algorithm>

namespace r36 {

bool SameEvents(ConstFunctionView a, ConstFunctionView b) {
  if (a.EventCount() != b.EventCount()) return false;
  const int count = std::min<int>(a.EventCount(), MAX_EVENTS);
  for (int i = 0; i < count; ++i)
    if (a.Event(i) != b.Event(i)) return false;
  return true;
}

}  // namespace r36

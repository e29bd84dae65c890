#pragma once
// Macro records and stores for the macro tests.

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "macro/macro_naming.h"
#include "macro/macro_store.h"

namespace r36::test {

// A macro of the given name and event words.
inline KeyAssignmentRecord Macro(std::u16string_view name, std::initializer_list<std::uint16_t> events) {
  KeyAssignmentRecord record = DefaultMacroRecord();
  record.SetName(name);
  int i = 0;
  for (const std::uint16_t event : events) record.Function().SetEvent(i++, event);
  record.Function().SetEventCount(static_cast<std::uint8_t>(events.size()));
  return record;
}

// A store without a free slot, its macros all named "m".
inline MacroStore FullStore() {
  MacroStore full;
  for (std::uint16_t i = 0; i < MACRO_STORE_CAPACITY; ++i)
    full.Append(Macro(u"m", {static_cast<std::uint16_t>(i + 1)}));
  return full;
}

}  // namespace r36::test

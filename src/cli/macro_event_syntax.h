#pragma once
// Macro events as r36ctl writes and reads them, the texts of the macro list followed by
// the action: "A down", "NPAD 7 up", "MS-Left click", "20 ms".

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "macro/macro_event_list.h"
#include "skin/key_names.h"

namespace r36::cli {

// One argument gives one event, or two for "click" (press, then release).
Result<std::vector<std::uint16_t>> ParseMacroEvent(std::string_view text, const KeyNames& keyNames);

// The text of a list item in the same syntax.
std::string MacroEventText(const MacroEventItem& item);

}  // namespace r36::cli

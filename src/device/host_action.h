#pragma once
// What a key asks the program to do when it is pressed. The keyboard reports a
// device-function press of code 0x80 | button as "start the program stored for that
// button" and 0xC0 | button as "type its text"; any event of a key can be such a press,
// whatever the key's kind or name says.

#include <optional>

#include "device/function_entry.h"

namespace r36 {

struct HostAction {
  bool TypesText = false;
  // The button whose program or text is used; it need not be the key's own.
  int Button = 0;
};

// The first host action among the function's events; nothing for a key that asks none.
std::optional<HostAction> HostActionOf(ConstFunctionView function);

}  // namespace r36

#pragma once
// Lines that make the virtual keyboard act by itself, as a person at the keyboard would:
//   "key N"      the keyboard reports a key with a program-executed function (code N, 0..255)
//   "gmode on"   the G-mode key was pressed ("gmode off" releases the lock)
//   "data"       the keyboard reports that its stored data changed
//   "unplug"     the keyboard is pulled out; "plug" puts it back in
// r36ctl reads them on standard input, r36plus --virtual from its control pipe.

#include <string_view>

#include "emulator/virtual_r36.h"
#include "platform/sim/sim_hid_controller.h"

namespace r36 {

// False for a line that is none of the above (nothing happens then).
bool ApplyVirtualInput(SimHidController& controller, SimHidDevice& device, VirtualR36& keyboard, std::string_view line);

}  // namespace r36

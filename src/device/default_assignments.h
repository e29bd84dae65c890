#pragma once
// What the macro buttons of a new profile do: "www Home", "E-Mail", "Open player",
// "Calculator", each a single consumer-control press.

#include "device/key_assignment_record.h"

namespace r36 {

inline constexpr int MACRO_BUTTON_COUNT = 4;

// Button 0..3; any other index gives button 0's assignment.
KeyAssignmentRecord DefaultKeyRecord(int button);

}  // namespace r36

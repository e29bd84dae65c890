#pragma once
// The modes of the setup dialog: how the assignment menu items that need more than a
// catalogue entry complete their function, in the window and on the command line.

namespace r36 {

enum class SetupMode {
  COMBINATION,    // a key with modifiers
  MOUSE_FIRE,     // a repeating mouse button
  KEY_FIRE,       // a repeating key
  MACRO_MANAGER,  // the stored macros, edited and recorded
  MACRO_CHOICE,   // one of the stored macros
};

}  // namespace r36

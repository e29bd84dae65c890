#pragma once
// Hands a key event of the application to the open dialog in the form its key capture
// takes (virtual-key code, scan code, hook flags, time).

class QKeyEvent;

namespace r36 {

class DialogInput;

// True when the dialog takes the key and no window may see it.
bool PassKeyToDialog(DialogInput& dialog, const QKeyEvent& event);

}  // namespace r36

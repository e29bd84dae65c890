#pragma once
// Hands a key event of the application to the setup dialog in the form its key capture
// takes (virtual-key code, scan code, hook flags, time).

class QKeyEvent;

namespace r36 {

class TFormSetup;

// True when the dialog takes the key and no window may see it.
bool PassKeyToSetupDialog(TFormSetup& dialog, const QKeyEvent& event);

}  // namespace r36

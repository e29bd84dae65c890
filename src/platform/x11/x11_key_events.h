#pragma once
// X11 key events as the key-name tables take them: the virtual-key code, set-1 scan code and
// hook flags that a PC keyboard's key gives on the system those tables describe. Plain data,
// no X connection: the X server numbers keys by the evdev rules (keycode = Linux input code
// + 8), which is the same for every layout.

#include <cstdint>

namespace r36 {

struct HookKeyEvent {
  int VirtualKey = 0;
  int ScanCode = 0;  // 0: the key has no place in the tables
  int Flags = 0;     // HOOK_FLAG_EXTENDED, HOOK_FLAG_INJECTED, HOOK_FLAG_RELEASED
};

inline constexpr unsigned X11_EVDEV_KEYCODE_OFFSET = 8;

// `keysym` is what the event resolves to with its modifier state; it tells the two meanings
// of the keypad keys apart (digits with Num Lock on, cursor keys with it off), which share a
// scan code but not a virtual-key code.
HookKeyEvent HookEventFromX11(unsigned keycode, std::uint32_t keysym, bool release);

// The X keycode of the key with this set-1 scan code and extended flag; 0 when the tables
// know no such key. Multimedia keys are not named by scan code and give 0.
unsigned X11KeycodeOfScanCode(int scanCode, bool extended);
// The scan code of a virtual-key code's key (the multimedia keys' too); 0 if unknown.
int ScanCodeOfX11VirtualKey(int virtualKey);

}  // namespace r36

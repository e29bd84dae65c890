#include "platform/x11/x11_key_events.h"

#include <linux/input-event-codes.h>

#include <array>
#include <cstddef>

#include "skin/key_names.h"

namespace r36 {
namespace {

constexpr int EXT = HOOK_FLAG_EXTENDED;
// Multimedia keys arrive as extended and injected events.
constexpr int MEDIA = HOOK_FLAG_EXTENDED | HOOK_FLAG_INJECTED;

struct KeyRow {
  unsigned InputCode;
  int ScanCode;
  int Flags;
  int VirtualKey;
};

// Input codes 1..88 are the set-1 scan codes of the main block; these are their virtual-key
// codes (index = input code). Right Shift, Num Lock and the Zenkaku key are listed below
// with their own scan codes or flags.
constexpr std::array<std::uint8_t, 89> MAIN_BLOCK_KEYS = {
    0x00, 0x1B, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x30, 0xBD, 0xBB, 0x08, 0x09,  // 0..15
    0x51, 0x57, 0x45, 0x52, 0x54, 0x59, 0x55, 0x49, 0x4F, 0x50, 0xDB, 0xDD, 0x0D, 0xA2, 0x41, 0x53,  // 16..31
    0x44, 0x46, 0x47, 0x48, 0x4A, 0x4B, 0x4C, 0xBA, 0xDE, 0xC0, 0xA0, 0xDC, 0x5A, 0x58, 0x43, 0x56,  // 32..47
    0x42, 0x4E, 0x4D, 0xBC, 0xBE, 0xBF, 0xA1, 0x6A, 0xA4, 0x20, 0x14, 0x70, 0x71, 0x72, 0x73, 0x74,  // 48..63
    0x75, 0x76, 0x77, 0x78, 0x79, 0x90, 0x91, 0x24, 0x26, 0x21, 0x6D, 0x25, 0x0C, 0x27, 0x6B, 0x23,  // 64..79
    0x28, 0x22, 0x2D, 0x2E, 0x00, 0x00, 0xE2, 0x7A, 0x7B,                                            // 80..88
};

// Keys outside the main block, and main-block keys whose events carry the extended flag.
constexpr KeyRow OTHER_KEYS[] = {
    {KEY_RIGHTSHIFT, 0x36, EXT, 0xA1},
    {KEY_NUMLOCK, 0x45, EXT, 0x90},
    {KEY_KPENTER, 0x1C, EXT, 0x0D},
    {KEY_RIGHTCTRL, 0x1D, EXT, 0xA3},
    {KEY_KPSLASH, 0x35, EXT, 0x6F},
    {KEY_SYSRQ, 0x37, EXT, 0x2C},
    {KEY_RIGHTALT, 0x38, EXT, 0xA5},
    {KEY_HOME, 0x47, EXT, 0x24},
    {KEY_UP, 0x48, EXT, 0x26},
    {KEY_PAGEUP, 0x49, EXT, 0x21},
    {KEY_LEFT, 0x4B, EXT, 0x25},
    {KEY_RIGHT, 0x4D, EXT, 0x27},
    {KEY_END, 0x4F, EXT, 0x23},
    {KEY_DOWN, 0x50, EXT, 0x28},
    {KEY_PAGEDOWN, 0x51, EXT, 0x22},
    {KEY_INSERT, 0x52, EXT, 0x2D},
    {KEY_DELETE, 0x53, EXT, 0x2E},
    {KEY_PAUSE, 0x45, 0, 0x13},
    {KEY_LEFTMETA, 0x5B, EXT, 0x5B},
    {KEY_RIGHTMETA, 0x5C, EXT, 0x5C},
    {KEY_COMPOSE, 0x5D, EXT, 0x5D},
    {KEY_F13, 0x64, 0, 0x7C},
    {KEY_F14, 0x65, 0, 0x7D},
    {KEY_F15, 0x66, 0, 0x7E},
    {KEY_F16, 0x67, 0, 0x7F},
    {KEY_F17, 0x68, 0, 0x80},
    {KEY_F18, 0x69, 0, 0x81},
    {KEY_F19, 0x6A, 0, 0x82},
    {KEY_F20, 0x6B, 0, 0x83},
    {KEY_F21, 0x6C, 0, 0x84},
    {KEY_F22, 0x6D, 0, 0x85},
    {KEY_F23, 0x6E, 0, 0x86},
    {KEY_F24, 0x76, 0, 0x87},
    // Japanese and Korean keys.
    {KEY_ZENKAKUHANKAKU, 0x29, 0, 0xF3},
    {KEY_RO, 0x73, 0, 0xE2},
    {KEY_HENKAN, 0x79, 0, 0x1C},
    {KEY_KATAKANAHIRAGANA, 0x70, 0, 0xF2},
    {KEY_MUHENKAN, 0x7B, 0, 0x1D},
    {KEY_YEN, 0x7D, 0, 0xDC},
    {KEY_HANGEUL, 0xF2, EXT, 0x15},
    {KEY_HANJA, 0xF1, EXT, 0x19},
    // Multimedia and browser keys that X11 reports.
    {KEY_MUTE, 0x20, MEDIA, 0xAD},
    {KEY_VOLUMEDOWN, 0x2E, MEDIA, 0xAE},
    {KEY_VOLUMEUP, 0x30, MEDIA, 0xAF},
    {KEY_NEXTSONG, 0x19, MEDIA, 0xB0},
    {KEY_PREVIOUSSONG, 0x10, MEDIA, 0xB1},
    {KEY_STOPCD, 0x24, MEDIA, 0xB2},
    {KEY_PLAYPAUSE, 0x22, MEDIA, 0xB3},
    {KEY_MAIL, 0x6C, MEDIA, 0xB4},
    {KEY_MEDIA, 0x6D, MEDIA, 0xB5},
    {KEY_COMPUTER, 0x6B, MEDIA, 0xB6},
    {KEY_CALC, 0x21, MEDIA, 0xB7},
    {KEY_BACK, 0x6A, MEDIA, 0xA6},
    {KEY_FORWARD, 0x69, MEDIA, 0xA7},
    {KEY_REFRESH, 0x67, MEDIA, 0xA8},
    {KEY_STOP, 0x68, MEDIA, 0xA9},
    {KEY_SEARCH, 0x65, MEDIA, 0xAA},
    {KEY_BOOKMARKS, 0x66, MEDIA, 0xAB},
    {KEY_HOMEPAGE, 0x32, MEDIA, 0xAC},
};

// Keypad keys with Num Lock on: the keysyms XK_KP_0..XK_KP_9 and XK_KP_Decimal give the
// digit keys' virtual-key codes instead of the cursor keys' of the main block table.
constexpr std::uint32_t XK_KP_DECIMAL = 0xFFAE;
constexpr std::uint32_t XK_KP_0 = 0xFFB0;
constexpr std::uint32_t XK_KP_9 = 0xFFB9;
constexpr int VK_NUMPAD0 = 0x60;
constexpr int VK_DECIMAL = 0x6E;

// Scan code of each keypad digit 0..9.
constexpr std::array<int, 10> KEYPAD_DIGIT_SCAN_CODES = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
constexpr int KEYPAD_DECIMAL_SCAN_CODE = 0x53;

int KeypadVirtualKey(int scanCode, std::uint32_t keysym, int fallback) {
  if (keysym == XK_KP_DECIMAL && scanCode == KEYPAD_DECIMAL_SCAN_CODE) return VK_DECIMAL;
  if (keysym < XK_KP_0 || keysym > XK_KP_9) return fallback;
  const auto digit = static_cast<std::size_t>(keysym - XK_KP_0);
  return KEYPAD_DIGIT_SCAN_CODES[digit] == scanCode ? VK_NUMPAD0 + static_cast<int>(digit) : fallback;
}

// A main-block key whose scan code is its input code and whose events are plain.
bool IsPlainMainBlockKey(int code) {
  if (code <= 0 || code >= static_cast<int>(MAIN_BLOCK_KEYS.size())) return false;
  if (MAIN_BLOCK_KEYS[static_cast<std::size_t>(code)] == 0) return false;
  for (const KeyRow& row : OTHER_KEYS)
    if (static_cast<int>(row.InputCode) == code) return false;
  return true;
}

}  // namespace

HookKeyEvent HookEventFromX11(unsigned keycode, std::uint32_t keysym, bool release) {
  HookKeyEvent event;
  const int released = release ? HOOK_FLAG_RELEASED : 0;
  if (keycode < X11_EVDEV_KEYCODE_OFFSET) return event;
  const unsigned code = keycode - X11_EVDEV_KEYCODE_OFFSET;
  for (const KeyRow& row : OTHER_KEYS) {
    if (row.InputCode == code) return {row.VirtualKey, row.ScanCode, row.Flags | released};
  }
  if (code < MAIN_BLOCK_KEYS.size() && MAIN_BLOCK_KEYS[code] != 0) {
    const int scanCode = static_cast<int>(code);
    return {KeypadVirtualKey(scanCode, keysym, MAIN_BLOCK_KEYS[code]), scanCode, released};
  }
  return event;
}

unsigned X11KeycodeOfScanCode(int scanCode, bool extended) {
  if (!extended && IsPlainMainBlockKey(scanCode)) return static_cast<unsigned>(scanCode) + X11_EVDEV_KEYCODE_OFFSET;
  const int flags = extended ? EXT : 0;
  for (const KeyRow& row : OTHER_KEYS) {
    if (row.ScanCode == scanCode && row.Flags == flags) return row.InputCode + X11_EVDEV_KEYCODE_OFFSET;
  }
  return 0;
}

int ScanCodeOfX11VirtualKey(int virtualKey) {
  for (const KeyRow& row : OTHER_KEYS) {
    if (row.VirtualKey == virtualKey) return row.ScanCode;
  }
  for (std::size_t code = 1; code < MAIN_BLOCK_KEYS.size(); ++code) {
    if (MAIN_BLOCK_KEYS[code] == virtualKey) return static_cast<int>(code);
  }
  return 0;
}

}  // namespace r36

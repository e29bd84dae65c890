// X11 key events mapped to the key-name tables: every key of a 105-key keyboard and the
// multimedia keys X11 reports get the name and usage code the tables give that key.

#include <gtest/gtest.h>

#include <string>

#include "base/utf.h"
#include "platform/x11/x11_key_events.h"
#include "platform/x11/x11_system_key_names.h"
#include "skin/key_names.h"

// Xlib defines macros such as None and Bool that gtest's own names would collide with.
#include <X11/XF86keysym.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace r36 {
namespace {

struct Expected {
  std::string Name;  // the tables' own name (no system names here)
  std::uint16_t Usage;
};

Expected NameOf(const HookKeyEvent& event) {
  static const KeyNames names;
  const KeyEventName name = names.KeyNameFromEvent(event.VirtualKey, event.ScanCode, event.Flags);
  return {Utf16ToUtf8(name.Name), name.Usage};
}

struct KeycodeCase {
  unsigned Keycode;  // X keycode by the evdev rules
  std::uint32_t Keysym;
  const char* Name;
  std::uint16_t Usage;
  int VirtualKey;
};

// Keycodes as every X server with evdev keycodes numbers them.
const KeycodeCase KEYCODE_CASES[] = {
    {9, XK_Escape, "Esc", 0x29, 0x1B},
    {28, XK_t, "T", 0x17, 0x54},
    {71, XK_F5, "F5", 0x3E, 0x74},
    {37, XK_Control_L, "L-CTRL", 0xE0, 0xA2},
    {105, XK_Control_R, "R-CTRL", 0xE4, 0xA3},
    {50, XK_Shift_L, "L-SHIFT", 0xE1, 0xA0},
    {62, XK_Shift_R, "R-SHIFT", 0xE5, 0xA1},
    {64, XK_Alt_L, "L-ALT", 0xE2, 0xA4},
    {108, XK_Alt_R, "R-ALT", 0xE6, 0xA5},
    {108, XK_ISO_Level3_Shift, "R-ALT", 0xE6, 0xA5},
    {133, XK_Super_L, "L-WIN", 0xE3, 0x5B},
    {134, XK_Super_R, "R-WIN", 0xE7, 0x5C},
    {135, XK_Menu, "Menu", 0x65, 0x5D},
    {110, XK_Home, "Home", 0x4A, 0x24},
    {111, XK_Up, "Up", 0x52, 0x26},
    {113, XK_Left, "Left", 0x50, 0x25},
    {117, XK_Next, "PageDown", 0x4E, 0x22},
    {118, XK_Insert, "Insert", 0x49, 0x2D},
    {119, XK_Delete, "Delete", 0x4C, 0x2E},
    {107, XK_Print, "PrintScreen", 0x46, 0x2C},
    {127, XK_Pause, "Pause", 0x48, 0x13},
    {77, XK_Num_Lock, "NumLock", 0x53, 0x90},
    {78, XK_Scroll_Lock, "ScrollLock", 0x47, 0x91},
    {66, XK_Caps_Lock, "CapsLock", 0x39, 0x14},
    {104, XK_KP_Enter, "NPAD Enter", 0x58, 0x0D},
    {106, XK_KP_Divide, "NPAD /", 0x54, 0x6F},
    {63, XK_KP_Multiply, "NPAD *", 0x55, 0x6A},
    {82, XK_KP_Subtract, "NPAD -", 0x56, 0x6D},
    // The keypad with Num Lock on and off: the same key and usage, another virtual key.
    {79, XK_KP_7, "NPAD 7", 0x5F, 0x67},
    {79, XK_KP_Home, "NPAD 7", 0x5F, 0x24},
    {90, XK_KP_0, "NPAD 0", 0x62, 0x60},
    {90, XK_KP_Insert, "NPAD 0", 0x62, 0x2D},
    {91, XK_KP_Decimal, "NPAD .", 0x63, 0x6E},
    {91, XK_KP_Delete, "NPAD .", 0x63, 0x2E},
    {84, XK_KP_Begin, "NPAD 5", 0x5D, 0x0C},
    {94, XK_less, "\\|", 0x64, 0xE2},  // the ISO key beside left Shift
    {51, XK_backslash, "\\|", 0x31, 0xDC},
    {191, XK_F13, "F13", 0x68, 0x7C},
    {202, XK_F24, "F24", 0x73, 0x87},
    {121, XF86XK_AudioMute, "Mute", 0x80E2, 0xAD},
    {122, XF86XK_AudioLowerVolume, "Volume-", 0x80EA, 0xAE},
    {172, XF86XK_AudioPlay, "Play/Pause", 0x80CD, 0xB3},
    {148, XF86XK_Calculator, "Calculator", 0x8192, 0xB7},
    {180, XF86XK_HomePage, "WWW Home", 0x8223, 0xAC},
    {163, XF86XK_Mail, "E-Mail", 0x818A, 0xB4},
};

TEST(X11KeyEvents, EveryKeyGetsTheNameAndUsageOfTheTables) {
  for (const KeycodeCase& c : KEYCODE_CASES) {
    SCOPED_TRACE(c.Name);
    const HookKeyEvent event = HookEventFromX11(c.Keycode, c.Keysym, false);
    const Expected named = NameOf(event);
    EXPECT_EQ(named.Name, c.Name);
    EXPECT_EQ(named.Usage, c.Usage);
    EXPECT_EQ(event.VirtualKey, c.VirtualKey);
    EXPECT_EQ(event.Flags & HOOK_FLAG_RELEASED, 0);
  }
}

TEST(X11KeyEvents, ReleasesCarryTheReleasedFlagAndUnknownKeysHaveNoUsage) {
  const HookKeyEvent press = HookEventFromX11(105, XK_Control_R, false);
  const HookKeyEvent release = HookEventFromX11(105, XK_Control_R, true);
  EXPECT_EQ(release.Flags, press.Flags | HOOK_FLAG_RELEASED);
  EXPECT_EQ(NameOf(release).Usage, 0xE4);

  for (const unsigned keycode : {0u, 7u, 92u /* input code 84: none */, 255u, 100000u}) {
    EXPECT_EQ(NameOf(HookEventFromX11(keycode, 0, false)).Usage, 0) << keycode;
  }
}

// The same over the keycodes this X server gives the keysyms, so that the table is held
// against a real server's keymap and not only against numbers written here.
TEST(X11KeyEvents, TheServersKeycodesMapToTheirKeys) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr) << "no X server";
  struct ServerCase {
    KeySym Keysym;
    std::uint16_t Usage;
  };
  const ServerCase cases[] = {
      {XK_Control_L, 0xE0}, {XK_Control_R, 0xE4}, {XK_Shift_R, 0xE5},   {XK_Super_L, 0xE3},
      {XK_Menu, 0x65},      {XK_t, 0x17},         {XK_F5, 0x3E},        {XK_Home, 0x4A},
      {XK_KP_Enter, 0x58},  {XK_Print, 0x46},     {XK_Pause, 0x48},     {XK_Num_Lock, 0x53},
      {XK_Escape, 0x29},    {XK_space, 0x2C},     {XK_BackSpace, 0x2A}, {XF86XK_AudioMute, 0x80E2},
  };
  for (const ServerCase& c : cases) {
    const unsigned keycode = XKeysymToKeycode(display, c.Keysym);
    ASSERT_NE(keycode, 0u) << XKeysymToString(c.Keysym);
    EXPECT_EQ(NameOf(HookEventFromX11(keycode, static_cast<std::uint32_t>(c.Keysym), false)).Usage, c.Usage)
        << XKeysymToString(c.Keysym) << " keycode " << keycode;
  }
  XCloseDisplay(display);
}

TEST(X11KeyEvents, ScanCodesAndVirtualKeysLeadBackToTheirKeys) {
  for (const KeycodeCase& c : KEYCODE_CASES) {
    const HookKeyEvent event = HookEventFromX11(c.Keycode, c.Keysym, false);
    if ((event.Flags & HOOK_FLAG_INJECTED) != 0) {
      EXPECT_EQ(X11KeycodeOfScanCode(event.ScanCode, true), 0u) << c.Name << ": multimedia keys have no scan name";
      EXPECT_EQ(ScanCodeOfX11VirtualKey(event.VirtualKey), event.ScanCode) << c.Name;
      continue;
    }
    EXPECT_EQ(X11KeycodeOfScanCode(event.ScanCode, (event.Flags & HOOK_FLAG_EXTENDED) != 0), c.Keycode) << c.Name;
  }
  EXPECT_EQ(X11KeycodeOfScanCode(0x29, false), 49u) << "the key left of 1, not the Zenkaku key";
  EXPECT_EQ(X11KeycodeOfScanCode(0x36, false), 0u) << "right Shift comes only as extended";
  EXPECT_EQ(ScanCodeOfX11VirtualKey(0x24), 0x47) << "Home";
  EXPECT_EQ(ScanCodeOfX11VirtualKey(0xFF), 0);
}

// Names follow the server's keymap: keys that type a character are named by it, the rest
// have no name of the system here.
TEST(X11SystemKeyNames, KeysAreNamedByTheCharacterTheLayoutGivesThem) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr) << "no X server";
  const unsigned yKey = X11KeycodeOfScanCode(0x15, false);
  const unsigned semicolonKey = X11KeycodeOfScanCode(0x27, false);
  KeySym* saved[2] = {};
  int perKeycode = 0;
  KeySym german[2][2] = {{XK_z, XK_Z}, {XK_odiaeresis, XK_Odiaeresis}};
  const unsigned keys[2] = {yKey, semicolonKey};
  for (int i = 0; i < 2; ++i) saved[i] = XGetKeyboardMapping(display, static_cast<KeyCode>(keys[i]), 1, &perKeycode);

  {
    const X11SystemKeyNames us;
    EXPECT_EQ(us.KeyName(0x15, false), u"Y");
    EXPECT_EQ(us.KeyName(0x27, false), u";");
    EXPECT_EQ(us.KeyName(0x1C, false), u"") << "Return types no character of its own";
    EXPECT_EQ(us.KeyName(0x39, false), u"") << "Space keeps its table name";
    EXPECT_EQ(us.KeyName(0x47, false), u"") << "keypad";
    EXPECT_EQ(us.KeyName(0x1D, true), u"") << "right Ctrl";
  }
  for (int i = 0; i < 2; ++i) XChangeKeyboardMapping(display, static_cast<int>(keys[i]), 2, german[i], 1);
  XSync(display, False);
  {
    const X11SystemKeyNames germanLayout;
    EXPECT_EQ(germanLayout.KeyName(0x15, false), u"Z");
    EXPECT_EQ(germanLayout.KeyName(0x27, false), u"\u00D6");
    const KeyNames names(&germanLayout);
    EXPECT_EQ(Utf16ToUtf8(names.KeyNameFromEvent(0x59, 0x15, 0).Name), "Z");
    EXPECT_EQ(names.KeyNameFromEvent(0x59, 0x15, 0).Usage, 0x1C) << "the usage stays the key's";
    EXPECT_EQ(Utf16ToUtf8(names.KeyNameFromEvent(0x0D, 0x1C, 0).Name), "Enter") << "the table's name as fallback";
  }
  for (int i = 0; i < 2; ++i) {
    XChangeKeyboardMapping(display, static_cast<int>(keys[i]), perKeycode, saved[i], 1);
    XFree(saved[i]);
  }
  XCloseDisplay(display);
}

}  // namespace
}  // namespace r36

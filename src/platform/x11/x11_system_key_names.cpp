#include "platform/x11/x11_system_key_names.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/x11/x11_key_events.h"

namespace r36 {
namespace {

// Keysyms of Latin-1 characters equal their code points; newer ones carry the code point
// below this marker.
constexpr KeySym UNICODE_KEYSYM = 0x01000000;
constexpr KeySym LATIN1_LAST = 0xFF;
constexpr char32_t FIRST_VISIBLE = 0x21;

char32_t CharacterOfKeysym(KeySym keysym) {
  if (keysym >= FIRST_VISIBLE && keysym <= LATIN1_LAST) return static_cast<char32_t>(keysym);
  if (keysym > UNICODE_KEYSYM + FIRST_VISIBLE && keysym <= UNICODE_KEYSYM + 0x10FFFF)
    return static_cast<char32_t>(keysym - UNICODE_KEYSYM);
  return 0;
}

std::u16string Utf16Of(char32_t c) {
  if (c < 0x10000) return std::u16string(1, static_cast<char16_t>(c));
  c -= 0x10000;
  return {static_cast<char16_t>(0xD800 + (c >> 10)), static_cast<char16_t>(0xDC00 + (c & 0x3FF))};
}

}  // namespace

X11SystemKeyNames::X11SystemKeyNames() : display_(XOpenDisplay(nullptr)) {}

X11SystemKeyNames::~X11SystemKeyNames() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

std::u16string X11SystemKeyNames::KeyName(int scanCode, bool extended) const {
  if (display_ == nullptr) return {};
  const unsigned keycode = X11KeycodeOfScanCode(scanCode, extended);
  if (keycode == 0) return {};
  // The first level of the first group: the key's unshifted character, upper-cased.
  const KeySym keysym = XkbKeycodeToKeysym(display_, static_cast<KeyCode>(keycode), 0, 0);
  KeySym lower = NoSymbol;
  KeySym upper = NoSymbol;
  XConvertCase(keysym, &lower, &upper);
  const char32_t character = CharacterOfKeysym(upper);
  return character == 0 ? std::u16string() : Utf16Of(character);
}

int X11SystemKeyNames::ScanCodeOfVirtualKey(int virtualKey) const { return ScanCodeOfX11VirtualKey(virtualKey); }

}  // namespace r36

#include "platform/x11/x11_text_typer.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// Xlib's Status macro would hide the result type of this code.
#undef Status

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/typed_characters.h"

namespace r36 {
namespace {

// Keysyms of the characters to type: Latin-1 characters are their own keysyms, the
// others live at 0x01000000 plus the code point.
std::vector<KeySym> KeySymsOfText(std::u16string_view text) {
  std::vector<KeySym> syms;
  for (const char32_t point : TypedCharacters(text)) {
    if (point == TYPED_RETURN) {
      syms.push_back(XK_Return);
    } else if (point == TYPED_TAB) {
      syms.push_back(XK_Tab);
    } else {
      syms.push_back(point < 0x100 ? point : 0x01000000 + point);
    }
  }
  return syms;
}

std::string CodePointText(KeySym sym) {
  char text[24];
  std::snprintf(text, sizeof text, "U+%04lX", sym >= 0x01000000 ? sym - 0x01000000 : sym);
  return text;
}

}  // namespace

// The keyboard as the receiving program will read it: the XKB map, the current group and
// the modifiers other than Shift and Lock that are in effect.
struct X11TextTyper::Layout {
  explicit Layout(Display* display) : Desc(XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd)) {
    XkbStateRec state{};
    if (XkbGetState(display, XkbUseCoreKbd, &state) == Success) {
      Group = state.group;
      Mods = state.mods & ~(ShiftMask | LockMask);
      CapsLocked = (state.locked_mods & LockMask) != 0;
    }
  }
  ~Layout() {
    if (Desc != nullptr) XkbFreeKeyboard(Desc, XkbAllComponentsMask, True);
  }
  Layout(const Layout&) = delete;
  Layout& operator=(const Layout&) = delete;

  XkbDescPtr Desc;
  unsigned Group = 0;
  unsigned Mods = 0;
  bool CapsLocked = false;
};

X11TextTyper::X11TextTyper() : display_(XOpenDisplay(nullptr)), ownsDisplay_(true) { CheckExtensions(); }

X11TextTyper::X11TextTyper(Display* display) : display_(display) { CheckExtensions(); }

X11TextTyper::~X11TextTyper() {
  if (display_ == nullptr) return;
  RestoreKeyboardMapping();
  if (ownsDisplay_) XCloseDisplay(display_);
}

void X11TextTyper::CheckExtensions() {
  if (display_ == nullptr) return;
  int event = 0;
  int error = 0;
  int major = 0;
  int minor = 0;
  int opcode = 0;
  available_ = XTestQueryExtension(display_, &event, &error, &major, &minor) &&
               XkbQueryExtension(display_, &opcode, &event, &error, &major, &minor);
}

Status X11TextTyper::TypeText(std::u16string_view text) {
  if (!available_) return Error{"Typing needs an X display with the XTEST and XKB extensions"};
  const std::vector<KeySym> syms = KeySymsOfText(text);
  if (syms.empty()) return {};
  const Layout layout(display_);
  if (layout.Desc == nullptr) return Error{"The keyboard mapping of the X display cannot be read"};
  DropStaleSpareKeys(layout);

  KeyCode shiftCode = XKeysymToKeycode(display_, XK_Shift_L);
  if (shiftCode == 0) shiftCode = XKeysymToKeycode(display_, XK_Shift_R);
  if (layout.CapsLocked) XkbLockModifiers(display_, XkbUseCoreKbd, LockMask, 0);

  std::string untyped;
  for (const KeySym sym : syms) {
    Stroke stroke;
    const bool found =
        (FindStroke(layout, sym, stroke) && (!stroke.Shift || shiftCode != 0)) || MapSpareKey(layout, sym, stroke);
    if (found) {
      PressStroke(stroke, shiftCode);
    } else {
      untyped += (untyped.empty() ? "" : " ") + CodePointText(sym);
    }
  }
  if (layout.CapsLocked) XkbLockModifiers(display_, XkbUseCoreKbd, LockMask, LockMask);
  XSync(display_, False);
  if (!untyped.empty()) return Error{"No spare key code to type " + untyped};
  return {};
}

bool X11TextTyper::FindStroke(const Layout& layout, KeySym sym, Stroke& stroke) const {
  for (const SpareKey& spare : spareKeys_) {
    if (spare.Sym == sym) {
      stroke = {spare.Code, false};
      return true;
    }
  }
  for (int code = layout.Desc->min_key_code; code <= layout.Desc->max_key_code; ++code) {
    const auto keyCode = static_cast<KeyCode>(code);
    // Spare keys may have been given other characters since the layout was read.
    const bool spare =
        std::any_of(spareKeys_.begin(), spareKeys_.end(), [&](const SpareKey& key) { return key.Code == keyCode; });
    if (spare) continue;
    for (const bool shift : {false, true}) {
      const unsigned mods = layout.Mods | (shift ? ShiftMask : 0u);
      unsigned consumed = 0;
      KeySym produced = NoSymbol;
      if (XkbTranslateKeyCode(layout.Desc, keyCode, XkbBuildCoreState(mods, layout.Group), &consumed, &produced) &&
          produced == sym) {
        stroke = {keyCode, shift};
        return true;
      }
    }
  }
  return false;
}

// Gives a key code without symbols the character; when none is left, the one given a
// character longest ago is taken over.
bool X11TextTyper::MapSpareKey(const Layout& layout, KeySym sym, Stroke& stroke) {
  for (int code = layout.Desc->min_key_code; code <= layout.Desc->max_key_code; ++code) {
    const auto keyCode = static_cast<KeyCode>(code);
    const bool taken =
        std::any_of(spareKeys_.begin(), spareKeys_.end(), [&](const SpareKey& key) { return key.Code == keyCode; });
    if (!taken && XkbKeyNumGroups(layout.Desc, keyCode) == 0) {
      SetKeySym(keyCode, sym);
      spareKeys_.push_back({keyCode, sym});
      stroke = {keyCode, false};
      return true;
    }
  }
  if (spareKeys_.empty()) return false;
  const KeyCode reused = spareKeys_.front().Code;
  spareKeys_.erase(spareKeys_.begin());
  SetKeySym(reused, sym);
  spareKeys_.push_back({reused, sym});
  stroke = {reused, false};
  return true;
}

// Forgets spare keys whose mapping someone else has changed since (a new layout, say).
void X11TextTyper::DropStaleSpareKeys(const Layout& layout) {
  std::erase_if(spareKeys_, [&](const SpareKey& key) {
    return XkbKeyNumGroups(layout.Desc, key.Code) == 0 || XkbKeySymEntry(layout.Desc, key.Code, 0, 0) != key.Sym;
  });
}

void X11TextTyper::PressStroke(const Stroke& stroke, KeyCode shiftCode) {
  if (stroke.Shift) XTestFakeKeyEvent(display_, shiftCode, True, CurrentTime);
  XTestFakeKeyEvent(display_, stroke.Code, True, CurrentTime);
  XTestFakeKeyEvent(display_, stroke.Code, False, CurrentTime);
  if (stroke.Shift) XTestFakeKeyEvent(display_, shiftCode, False, CurrentTime);
  // Each character reaches the server before the next one, so the order holds.
  XSync(display_, False);
}

// Both levels carry the symbol, so that neither Shift nor Caps Lock changes it.
void X11TextTyper::SetKeySym(KeyCode code, KeySym sym) {
  int perCode = 0;
  KeySym* current = XGetKeyboardMapping(display_, code, 1, &perCode);
  if (current != nullptr) XFree(current);
  if (perCode < 2) perCode = 2;
  std::vector<KeySym> syms(static_cast<std::size_t>(perCode), NoSymbol);
  syms[0] = sym;
  syms[1] = sym;
  XChangeKeyboardMapping(display_, code, perCode, syms.data(), 1);
  XSync(display_, False);
}

void X11TextTyper::RestoreKeyboardMapping() {
  if (display_ == nullptr) return;
  for (const SpareKey& key : spareKeys_) {
    int perCode = 0;
    KeySym* current = XGetKeyboardMapping(display_, key.Code, 1, &perCode);
    const bool stillOurs = current != nullptr && perCode > 0 && current[0] == key.Sym;
    if (current != nullptr) XFree(current);
    if (stillOurs) SetKeySym(key.Code, NoSymbol);
  }
  spareKeys_.clear();
}

}  // namespace r36

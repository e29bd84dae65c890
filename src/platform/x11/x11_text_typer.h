#pragma once
// Typing a text into the window that has the keyboard focus, with fake key events of the
// XTEST extension: the X11 counterpart of posting characters to the focused window.

#include <string_view>
#include <vector>

#include "base/result.h"
#include "platform/text_typer.h"

// Xlib's connection type; Xlib itself stays out of the headers, as its macros (Status,
// None, Bool) clash with other names.
typedef struct _XDisplay Display;

namespace r36 {

class X11TextTyper : public TextTyper {
 public:
  // Opens its own connection to $DISPLAY.
  X11TextTyper();
  // Uses a connection the caller keeps open for the typer's lifetime.
  explicit X11TextTyper(Display* display);
  // Restores the keyboard mapping and closes an own connection.
  ~X11TextTyper() override;
  X11TextTyper(const X11TextTyper&) = delete;
  X11TextTyper& operator=(const X11TextTyper&) = delete;

  // A display with the XTEST and XKB extensions.
  bool Available() const { return available_; }

  // Types the characters of the text (TypedCharacters) one at a time. A character of the
  // active layout is typed with its key (and Shift); any other on a spare key code that is
  // given that character. Caps Lock is released while typing and locked again afterwards, so that the text
  // comes out as it is. Fails when there is no display, or names the characters for which
  // no spare key code could be found (the others are typed).
  Status TypeText(std::u16string_view text) override;

  // Whether spare key codes still carry characters from TypeText.
  bool MappingPending() const override { return !spareKeys_.empty(); }

  // Gives the spare key codes back their empty mapping. The receiving program reads the
  // mapping only when it handles the key event, which may be well after TypeText has
  // returned, so the caller restores a moment later (about a second), not at once.
  void RestoreKeyboardMapping() override;

 private:
  // Xlib's KeyCode and KeySym.
  using KeyCode = unsigned char;
  using KeySym = unsigned long;

  struct SpareKey {
    KeyCode Code;
    KeySym Sym;
  };
  struct Layout;
  struct Stroke {
    KeyCode Code = 0;
    bool Shift = false;
  };

  void CheckExtensions();
  bool FindStroke(const Layout& layout, KeySym sym, Stroke& stroke) const;
  bool MapSpareKey(const Layout& layout, KeySym sym, Stroke& stroke);
  void DropStaleSpareKeys(const Layout& layout);
  void PressStroke(const Stroke& stroke, KeyCode shiftCode);
  void SetKeySym(KeyCode code, KeySym sym);

  Display* display_ = nullptr;
  bool ownsDisplay_ = false;
  bool available_ = false;
  std::vector<SpareKey> spareKeys_;  // oldest first
};

}  // namespace r36

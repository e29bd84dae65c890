#pragma once
// Which typer types the keyboard's texts on this desktop.

#include <memory>
#include <string>

#include "platform/text_typer.h"

namespace r36 {

struct TextTyperChoice {
  std::unique_ptr<TextTyper> Typer;
  // What the chosen typer cannot reach on this desktop and why, for the user; empty when
  // it reaches every window.
  std::string Limit;
};

// XTEST on X11. On Wayland the compositor's virtual keyboard where it offers one (wlroots
// compositors), else a keyboard device of the kernel (uinput: GNOME, KDE Plasma); XTEST,
// which reaches the windows of X11 programs only, when the device cannot be made.
TextTyperChoice ChooseTextTyper();

}  // namespace r36

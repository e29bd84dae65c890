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

// The Wayland virtual keyboard in a Wayland session whose compositor offers it, else XTEST
// (which in a Wayland session reaches the windows of X11 programs only).
TextTyperChoice ChooseTextTyper();

}  // namespace r36

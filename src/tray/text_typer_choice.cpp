#include "tray/text_typer_choice.h"

#include <cstdlib>

#include "platform/wayland/wayland_text_typer.h"
#include "platform/x11/x11_text_typer.h"

namespace r36 {

TextTyperChoice ChooseTextTyper() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (wayland == nullptr || *wayland == '\0') return {std::make_unique<X11TextTyper>(), {}};
  auto typer = std::make_unique<WaylandTextTyper>();
  if (typer->Available()) return {std::move(typer), {}};
  return {std::make_unique<X11TextTyper>(),
          typer->UnavailableReason() + " Texts reach the windows of X11 programs only."};
}

}  // namespace r36

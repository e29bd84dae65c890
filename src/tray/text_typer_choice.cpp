#include "tray/text_typer_choice.h"

#include <cstdlib>

#include "app/folders.h"
#include "platform/uinput/system_layout.h"
#include "platform/uinput/uinput_text_typer.h"
#include "platform/wayland/compositor_keymap.h"
#include "platform/wayland/wayland_text_typer.h"
#include "platform/x11/x11_text_typer.h"

namespace r36 {
namespace {

constexpr const char* UINPUT_RULE = "70-r36plus-uinput.rules";

// The compositor's own keymap where it hands one out, else the layout of the settings.
Result<LayoutKeys> UserLayoutKeys() {
  if (Result<std::string> keymap = CompositorKeymap(); keymap) {
    if (Result<LayoutKeys> keys = LayoutKeys::FromKeymap(keymap.Value()); keys) return keys;
  }
  return LayoutKeys::FromNames(SystemKeyboardLayout());
}

std::string UinputAdvice() {
  const std::string rule = SystemFolderEnvironment().DataFolder + UINPUT_RULE;
  return " The udev rule " + rule +
         " lets the person at the seat make such a device; it also lets any program of theirs type into any "
         "window. To allow it, as root: cp " +
         rule +
         " /etc/udev/rules.d/ && modprobe uinput && udevadm control --reload && udevadm trigger "
         "--action=change --sysname-match=uinput. Until then texts reach the windows of X11 programs only.";
}

}  // namespace

TextTyperChoice ChooseTextTyper() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (wayland == nullptr || *wayland == '\0') return {std::make_unique<X11TextTyper>(), {}};
  if (auto typer = std::make_unique<WaylandTextTyper>(); typer->Available()) return {std::move(typer), {}};
  auto uinput = std::make_unique<UinputTextTyper>(UserLayoutKeys);
  if (uinput->Available()) return {std::move(uinput), {}};
  return {std::make_unique<X11TextTyper>(), uinput->UnavailableReason() + UinputAdvice()};
}

}  // namespace r36

#pragma once
// The keymap a Wayland compositor applies to the keyboards of its seat, as it hands it to
// any client with a keyboard: the user's layout, without asking the desktop's settings.

#include <string>

#include "base/result.h"

namespace r36 {

// The keymap of the first seat in XKB's text format, from a connection of its own to
// $WAYLAND_DISPLAY. Fails when there is no compositor, no keyboard on the seat or no
// keymap in XKB's format.
Result<std::string> CompositorKeymap();

}  // namespace r36

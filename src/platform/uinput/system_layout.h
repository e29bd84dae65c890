#pragma once
// The keyboard layout the user chose, as the desktop's and the system's settings hold it:
// what typing falls back to when the compositor does not hand out its keymap.

#include <optional>
#include <string_view>

#include "platform/uinput/layout_keys.h"

namespace r36 {

// Debian's /etc/default/keyboard: XKBLAYOUT, XKBVARIANT, XKBOPTIONS (quoted or not).
std::optional<KeyboardLayoutNames> ParseDefaultKeyboard(std::string_view text);

// GNOME's org.gnome.desktop.input-sources as `gsettings get` prints them: the first XKB
// source of `sources` ("[('xkb', 'de+nodeadkeys'), ('ibus', 'anthy')]") with the options
// of `xkb-options` ("['lv3:ralt_switch']").
std::optional<KeyboardLayoutNames> ParseGnomeInputSources(std::string_view sources, std::string_view xkbOptions);

// KDE Plasma's kxkbrc: the first entries of LayoutList and VariantList and the Options of
// its [Layout] section, when Use is on.
std::optional<KeyboardLayoutNames> ParseKxkbrc(std::string_view text);

// The layout of the running desktop's settings (GNOME's or KDE Plasma's, after
// $XDG_CURRENT_DESKTOP), else the system's; "us" when none names one.
KeyboardLayoutNames SystemKeyboardLayout();

}  // namespace r36

#pragma once
// Keymaps made for typing one text: each holds a key per distinct character of its piece
// of the text, plus Return and Tab, so that every character types whatever layout the
// user has.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace r36 {

// XKB key codes 9 to 255: X11 programs (through XWayland) take no higher ones.
inline constexpr std::size_t MAX_KEYMAP_KEYS = 247;

struct TextKeymap {
  // The keymap in XKB's text format, as libxkbcommon writes it after compiling it.
  std::string Text;
  // The keys that type the piece, in order, as evdev key codes (XKB key code - 8).
  std::vector<std::uint32_t> Keys;
};

// The characters of the text (TypedCharacters) cut into consecutive pieces of at most
// MAX_KEYMAP_KEYS keys, each with its keymap. Fails when libxkbcommon refuses a keymap.
Result<std::vector<TextKeymap>> TextKeymaps(std::u16string_view text);

}  // namespace r36

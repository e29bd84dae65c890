#pragma once
// Which keys of the user's keyboard layout type a character: the evdev key code of each
// stroke with the modifiers it is pressed with (Shift, AltGr, both), and a dead key before
// it where the layout has the character only as a composition (dead_circumflex, e: ê), as
// the system's compose table defines them.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/result.h"

namespace r36 {

// The layout as XKB names it (the R, M of RMLVO are the system's defaults).
struct KeyboardLayoutNames {
  std::string Layout;
  std::string Variant;
  std::string Options;
  bool operator==(const KeyboardLayoutNames&) const = default;
};

struct KeyStroke {
  std::uint16_t Key = 0;  // evdev key code
  bool Shift = false;
  bool AltGr = false;
  bool operator==(const KeyStroke&) const = default;
};

// The evdev key codes a character may be typed with: the main block, the keypad and the
// keys of Japanese and Korean keyboards, without the power and multimedia keys.
std::vector<std::uint16_t> TypingKeys();

class LayoutKeys {
 public:
  // The layout compiled by libxkbcommon from its names; fails when XKB does not know it.
  // composeLocale picks the compose table of the dead keys ("en_US.UTF-8"; empty: the
  // locale of the environment).
  static Result<LayoutKeys> FromNames(const KeyboardLayoutNames& names, const std::string& composeLocale = {});
  // The layout of a keymap in XKB's text format, as a Wayland compositor hands it out.
  static Result<LayoutKeys> FromKeymap(const std::string& keymapText, const std::string& composeLocale = {});

  // The strokes that type the character in the layout's first group: one, or a dead key
  // and one; none when the layout lacks the character.
  std::vector<KeyStroke> StrokesFor(char32_t character) const;

  std::uint16_t ShiftKey() const { return shiftKey_; }
  // Zero when the layout has no AltGr (ISO_Level3_Shift) key.
  std::uint16_t AltGrKey() const { return altGrKey_; }
  // The layout's name for the user ("de", "fr(bepo)", "the compositor's keymap").
  const std::string& Name() const { return name_; }

 private:
  struct Builder;

  std::map<char32_t, KeyStroke> direct_;
  std::map<char32_t, std::vector<KeyStroke>> composed_;
  std::uint16_t shiftKey_ = 0;
  std::uint16_t altGrKey_ = 0;
  std::string name_;
};

}  // namespace r36

#pragma once
// The three simple event-based assignments of the setup dialog, as event sequences in a key
// assignment record, and their reading back into the dialog's choices:
//   mouse fire:      press B, pause S, release B, pause S; repeated T times (0 = while held)
//   key fire:        press K, pause S, release K, pause S; repeated T times
//   key combination: Ctrl, Shift, Alt and Win modifier words (0 when not chosen), then K

#include <array>
#include <cstdint>
#include <string>

#include "device/event_word.h"
#include "device/key_assignment_record.h"

namespace r36 {

class KeyNames;

inline constexpr int FIRE_SPEED_MIN = 1;
inline constexpr int FIRE_SPEED_MAX = 255;
inline constexpr int FIRE_TIMES_MAX = 255;

struct MouseFireChoices {
  std::uint8_t Button = MOUSE_LEFT;  // MOUSE_LEFT, MOUSE_RIGHT or MOUSE_MIDDLE
  int Speed = FIRE_SPEED_MIN;        // pause between press and release, ms
  int Times = 0;                     // 0 = while the key is held
};

struct KeyFireChoices {
  std::uint16_t KeyEvent = 0;  // the captured key's press event; 0 = none
  std::u16string KeyText;      // its name; filled when read back
  int Speed = FIRE_SPEED_MIN;
  int Times = 0;
};

struct KeyCombinationChoices {
  bool None = false;                // "None": no modifier, the four choices below are kept but not used
  std::array<bool, 4> Modifiers{};  // indexed by ComboModifier: Ctrl, Shift, Alt, Win
  std::uint16_t KeyEvent = 0;
  std::u16string KeyText;
};

// Each Build writes the function block of its kind into `record` (kind byte and function id
// from the catalogue) and answers false, leaving the record unchanged, when the choices are
// refused. Speed is kept within 1..255 and times within 0..255 as the dialog's fields do.
// Refused: a button other than left, right or middle.
bool BuildMouseFire(KeyAssignmentRecord& record, const MouseFireChoices& choices);
// Refused: no key, or a key event that is not a key press.
bool BuildKeyFire(KeyAssignmentRecord& record, const KeyFireChoices& choices);
// Also records the choices in the header (`ModifierNone`, `ComboModifiers`). Refused: no key
// and no modifier (with "None" there is no modifier), or a key event that is not a key press.
bool BuildKeyCombination(KeyAssignmentRecord& record, const KeyCombinationChoices& choices);

// Reading back for the dialog. Key events are only taken when they are key presses that the
// key-name table names.
MouseFireChoices ReadMouseFire(const KeyAssignmentRecord& record);
KeyFireChoices ReadKeyFire(const KeyAssignmentRecord& record, const KeyNames& keyNames);
KeyCombinationChoices ReadKeyCombination(const KeyAssignmentRecord& record, const KeyNames& keyNames);

}  // namespace r36

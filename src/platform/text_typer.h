#pragma once
// Typing a text into the window that has the keyboard focus, as if its characters came from
// a keyboard. One implementation per desktop protocol; the program picks one at start.

#include <string_view>

#include "base/result.h"

namespace r36 {

class TextTyper {
 public:
  virtual ~TextTyper() = default;

  // Types the text up to its terminating zero following the rules of TypedCharacters.
  // Fails with a message for the user when nothing can be typed, or names the characters
  // that could not be typed (the others are).
  virtual Status TypeText(std::u16string_view text) = 0;

  // Whether the desktop's keyboard mapping still holds changes from TypeText that
  // RestoreKeyboardMapping should undo a moment later (once the receiving program has read
  // the keys).
  virtual bool MappingPending() const { return false; }
  virtual void RestoreKeyboardMapping() {}
};

}  // namespace r36

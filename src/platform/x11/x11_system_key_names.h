#pragma once
// The key names of the user's keyboard layout as the X server maps it: a key that types a
// character is named by that character (upper case), so labels follow the layout ("Z" for
// the key beside "T" on a German keyboard). Other keys have no name here and keep the
// built-in English ones.

#include "skin/key_names.h"

typedef struct _XDisplay Display;

namespace r36 {

class X11SystemKeyNames : public SystemKeyNames {
 public:
  // Opens its own connection to $DISPLAY; without one every name is empty.
  X11SystemKeyNames();
  ~X11SystemKeyNames() override;
  X11SystemKeyNames(const X11SystemKeyNames&) = delete;
  X11SystemKeyNames& operator=(const X11SystemKeyNames&) = delete;

  std::u16string KeyName(int scanCode, bool extended) const override;
  int ScanCodeOfVirtualKey(int virtualKey) const override;

 private:
  Display* display_ = nullptr;
};

}  // namespace r36

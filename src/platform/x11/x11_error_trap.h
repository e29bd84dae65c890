#pragma once
// X errors caused by requests about other clients' windows (which may be destroyed at any
// moment) must not end the program, as Xlib's default error handler does.

#include <X11/Xlib.h>

namespace r36 {

// While it lives, errors of `display` are recorded instead of handled; errors of other
// connections (the toolkit's own) still go to the handler that was installed before.
// Scopes nest; all on one thread.
class X11ErrorTrap {
 public:
  explicit X11ErrorTrap(Display* display);
  ~X11ErrorTrap();
  X11ErrorTrap(const X11ErrorTrap&) = delete;
  X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

  // Waits for the server to answer every request made so far and tells whether any of
  // them failed since the trap was set.
  bool Failed();

 private:
  static int Handle(Display* display, XErrorEvent* event);

  Display* display_;
  X11ErrorTrap* outer_;
  XErrorHandler previous_;
  bool failed_ = false;
};

}  // namespace r36

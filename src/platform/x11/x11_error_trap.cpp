#include "platform/x11/x11_error_trap.h"

namespace r36 {
namespace {

X11ErrorTrap* innermost = nullptr;

}  // namespace

X11ErrorTrap::X11ErrorTrap(Display* display)
    : display_(display), outer_(innermost), previous_(XSetErrorHandler(&X11ErrorTrap::Handle)) {
  innermost = this;
}

X11ErrorTrap::~X11ErrorTrap() {
  // Errors of requests still on their way belong to this scope.
  XSync(display_, False);
  innermost = outer_;
  XSetErrorHandler(previous_);
}

bool X11ErrorTrap::Failed() {
  XSync(display_, False);
  return failed_;
}

int X11ErrorTrap::Handle(Display* display, XErrorEvent* event) {
  for (X11ErrorTrap* trap = innermost; trap != nullptr; trap = trap->outer_) {
    if (trap->display_ == display) {
      trap->failed_ = true;
      return 0;
    }
  }
  // Not ours: the handler installed before the outermost trap decides.
  if (innermost == nullptr) return 0;
  X11ErrorTrap* outermost = innermost;
  while (outermost->outer_ != nullptr) outermost = outermost->outer_;
  return outermost->previous_ != nullptr ? outermost->previous_(display, event) : 0;
}

}  // namespace r36

#pragma once
// The window watch of the desktop r36plus runs on, opened, or why there is none.

#include <memory>
#include <string>

#include "platform/linux/window_watch.h"

namespace r36 {

// Something the user is told once and never again about the same thing, though the watch
// runs: Key names it in the configuration, About is what it was said about.
struct OnceNotice {
  std::string Key;
  std::string About;
  std::string Text;
};

struct SessionWindowWatch {
  std::unique_ptr<WindowWatch> Watch;
  // With a watch: which one runs, on which desktop. Without: why, and what would help.
  std::string Text;
  // Empty unless the watch waits for something of the user's (GNOME: our extension enabled).
  OnceNotice Notice;
};

SessionWindowWatch OpenSessionWindowWatch();

}  // namespace r36

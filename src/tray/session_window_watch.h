#pragma once
// The window watch of the desktop r36plus runs on, opened, or why there is none.

#include <memory>
#include <string>

#include "platform/linux/window_watch.h"

namespace r36 {

struct SessionWindowWatch {
  std::unique_ptr<WindowWatch> Watch;
  // With a watch: which one runs, on which desktop. Without: why, and what would help.
  std::string Text;
};

SessionWindowWatch OpenSessionWindowWatch();

}  // namespace r36

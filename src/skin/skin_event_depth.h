#pragma once
// How many skin event handlers are running, nested. Code that must not run inside a skin
// event (for example something that would rebuild the screen whose handler is running)
// tests it.

namespace r36 {

int SkinEventDepth();

// Counts one handler call for as long as it lives.
class SkinEventScope {
 public:
  SkinEventScope();
  ~SkinEventScope();
  SkinEventScope(const SkinEventScope&) = delete;
  SkinEventScope& operator=(const SkinEventScope&) = delete;
};

}  // namespace r36

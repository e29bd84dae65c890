#pragma once
// Qt fills its font database on first use, and on Linux that means fontconfig reading its
// configuration and caches: the largest single cost of a start. A warm-up fills it on a
// thread of its own while the start goes on, so that the first caption finds it ready (or
// waits only for the rest, on Qt's lock).

#include <thread>

namespace r36 {

class FontDatabaseWarmUp {
 public:
  // Needs the QGuiApplication to exist, and must end before it does.
  FontDatabaseWarmUp();
  ~FontDatabaseWarmUp();
  FontDatabaseWarmUp(const FontDatabaseWarmUp&) = delete;
  FontDatabaseWarmUp& operator=(const FontDatabaseWarmUp&) = delete;

 private:
  std::thread thread_;
};

}  // namespace r36

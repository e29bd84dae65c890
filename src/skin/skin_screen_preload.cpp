#include "skin/skin_screen_preload.h"

#include <exception>

#include "base/heap_pages.h"

namespace r36 {

namespace {

// Set while a preload exists; only the thread that made it reads or clears it.
SkinScreenPreload* running = nullptr;

}  // namespace

SkinScreenPreload::SkinScreenPreload(const std::vector<std::filesystem::path>& iniPaths) {
  screens_.reserve(iniPaths.size());
  for (const std::filesystem::path& path : iniPaths) {
    Screen& screen = screens_.emplace_back();
    screen.IniPath = path.lexically_normal();
    screen.Files = screen.Promise.get_future();
  }
  thread_ = std::thread([this] {
    for (Screen& screen : screens_) {
      try {
        screen.Promise.set_value(ReadSkinScreen(screen.IniPath));
      } catch (...) {
        screen.Promise.set_exception(std::current_exception());
      }
    }
    // The whole state pictures this thread decoded and freed again stay out of the memory
    // the program holds.
    ReturnFreeHeapPages();
  });
  running = this;
}

SkinScreenPreload::~SkinScreenPreload() {
  if (running == this) running = nullptr;
  thread_.join();
}

std::optional<Result<SkinScreenFiles>> SkinScreenPreload::Take(const std::filesystem::path& iniPath) {
  if (running == nullptr) return std::nullopt;
  const std::filesystem::path wanted = iniPath.lexically_normal();
  for (Screen& screen : running->screens_)
    if (screen.Files.valid() && screen.IniPath == wanted) return screen.Files.get();
  return std::nullopt;
}

}  // namespace r36

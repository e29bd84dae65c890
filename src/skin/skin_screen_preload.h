#pragma once
// Reading a screen's skin file and decoding its pictures takes a start tens of
// milliseconds. A preload does it on a thread of its own for the screens a start is known
// to build, while the toolkit starts; LoadSkinScreen then takes a preloaded screen once,
// waiting for it if the thread is still at work. One preload at a time.

#include <filesystem>
#include <future>
#include <optional>
#include <thread>
#include <vector>

#include "base/result.h"
#include "skin/skin_screen_loader.h"

namespace r36 {

class SkinScreenPreload {
 public:
  explicit SkinScreenPreload(const std::vector<std::filesystem::path>& iniPaths);
  // Waits for the thread.
  ~SkinScreenPreload();
  SkinScreenPreload(const SkinScreenPreload&) = delete;
  SkinScreenPreload& operator=(const SkinScreenPreload&) = delete;

  // The screen of iniPath as the running preload read it; nothing when no preload runs,
  // the screen is not one of its own or was taken before.
  static std::optional<Result<SkinScreenFiles>> Take(const std::filesystem::path& iniPath);

 private:
  struct Screen {
    std::filesystem::path IniPath;
    std::promise<Result<SkinScreenFiles>> Promise;
    std::future<Result<SkinScreenFiles>> Files;
  };
  std::vector<Screen> screens_;
  std::thread thread_;
};

}  // namespace r36

#pragma once
// Files of the configuration folder that another program (r36ctl) saves while the window
// runs: shortly after the folder changes, every device takes in what was written, once no
// dialog, update or keyboard transfer holds the window.

#include <filesystem>
#include <functional>

#include "base/timer.h"

namespace r36 {

class DeviceTable;
class ShellPlatform;

class StoredFilesWatch {
 public:
  // `windowBusy` tells when taking files in must wait.
  StoredFilesWatch(Host& host, DeviceTable& devices, std::function<bool()> windowBusy);

  void Start(ShellPlatform& platform, const std::filesystem::path& folder);

 private:
  void TakeIn();

  DeviceTable& devices_;
  std::function<bool()> windowBusy_;
  // A save is several file system events; they are taken in together once they settle.
  Timer settle_;
};

}  // namespace r36

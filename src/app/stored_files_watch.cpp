/*
 * Each folder change restarts a 300 ms settle timer, so a burst of events ends in one take-in.
 * While the window is busy the timer keeps firing. Otherwise it stops and every device in the
 * table is told.
 */
#include "app/stored_files_watch.h"

#include <utility>

#include "app/shell_platform.h"
#include "device/class_device.h"
#include "device/device_table.h"

namespace r36 {

namespace {

constexpr std::uint32_t SETTLE_MS = 300;

}  // namespace

StoredFilesWatch::StoredFilesWatch(Host& host, DeviceTable& devices, std::function<bool()> windowBusy)
    : devices_(devices), windowBusy_(std::move(windowBusy)), settle_(host, SETTLE_MS, [this] { TakeIn(); }) {}

void StoredFilesWatch::Start(ShellPlatform& platform, const std::filesystem::path& folder) {
  platform.WatchFolder(folder, [this] { RestartTimer(&settle_, true); });
}

void StoredFilesWatch::TakeIn() {
  if (windowBusy_()) return;  // the timer runs on and tries again
  settle_.SetEnabled(false);
  for (int i = 0; i < devices_.DeviceCount(); ++i) devices_.DeviceAt(i)->OnStoredFilesChanged();
}

}  // namespace r36

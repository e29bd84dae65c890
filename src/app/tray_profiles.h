#pragma once
// The tray icon's state, the profile menu, the profile manager, importing and exporting a
// profile, and the watch that switches to a linked profile when its program opens its
// first window.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/dialogs/profile_block.h"
#include "app/main_screen.h"
#include "app/main_window_setup.h"
#include "app/shell_platform.h"
#include "device/device_table.h"

namespace r36 {

class TFormProfileManager;

class TrayProfiles {
 public:
  // `dialog` may be null (no profile manager then); `postProfileSwitch` posts the
  // switch to profile `wParam & 0xFF` of device `wParam >> 8`.
  TrayProfiles(ShellPlatform& platform, DeviceTable& devices, MainScreen& screen, const MainWindowSetup& setup,
               TFormProfileManager* dialog, std::function<void(std::uint32_t wParam)> postProfileSwitch);

  // 1: a device is plugged in, 0: none, negative: whether one is available decides.
  void SetTrayState(int state);
  bool TrayConfigEnabled() const { return trayConfigEnabled_; }
  bool TrayPlugged() const { return trayPlugged_; }

  // The watch runs while it is wanted (`remember`) and not paused.
  void SetWatch(bool on, bool remember);
  bool WatchActive() const { return watchActive_; }
  bool WatchWanted() const { return watchWanted_; }
  // A top-level window of another program appeared; `exePath` is its executable.
  void OnNewTopLevelWindow(std::u16string_view exePath);

  std::u16string ProfileName(int index);
  std::vector<PopupItem> ProfileMenuItems();
  // The profile menu at its control.
  void PopupProfileMenu();
  void RefreshProfileMenu();
  void RefreshAutoSwitchControl();
  // "Linked Profile" was clicked.
  void AutoSwitchClicked();
  void SelectDeviceProfile(int profile, int device);
  // The profile manager dialog on the current device's names and links, placed at `rect`
  // (centred when empty); taken over after "Ok". The selected profile, or -1 when the
  // dialog was not confirmed.
  int ProfileManager(const SkinRect& rect = {});
  // The exchange block read from the current device's profiles, and written into them with
  // the profile it selects made current (that profile, or -1 without a device).
  void ReloadProfileBlock();
  int ApplyProfileBlock();
  const ProfileBlock& ProfileExchangeBlock() const { return profileBlock_; }
  // True when a file was imported into the profile.
  bool ImportProfile(int profile);
  void ExportProfile(int profile);

 private:
  std::optional<std::filesystem::path> ChooseProfileFile(bool save, int profile);
  bool AcceptHostActions(const std::filesystem::path& path);
  // The devices whose profiles the watch follows.
  bool AnyProfileLinked();
  void ReportAutoSwitchWanted();

  ShellPlatform& platform_;
  DeviceTable& devices_;
  MainScreen& screen_;
  const MainWindowSetup& setup_;
  TFormProfileManager* dialog_;
  std::function<void(std::uint32_t)> postProfileSwitch_;
  ProfileBlock profileBlock_;
  bool trayConfigEnabled_ = false;
  bool trayPlugged_ = false;
  bool watchWanted_ = false;
  bool watchActive_ = false;
};

}  // namespace r36

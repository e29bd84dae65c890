#pragma once
// The update dialog `TFormUpdate`: a list of the devices with a pending firmware update to
// tick, and an update screen that shows the flashing of each with its progress; opened
// without a list it flashes the current device from a local file ("Borwse") or, in
// automatic mode, from the image the program carries. Software updates come from the
// system's package manager on this platform, so the list never holds the program itself,
// and downloads go through UpdateDownloader.

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/dialogs/modal_dialog.h"
#include "base/host.h"
#include "device/device_table.h"
#include "firmware/firmware_updater.h"

namespace r36 {

// Fetches an update file of the maker's update service.
class UpdateDownloader {
 public:
  virtual ~UpdateDownloader() = default;
  // Downloads `fileName` into `folder`; false when it could not.
  virtual bool Download(const std::string& fileName, const std::filesystem::path& folder) = 0;
};

// This build reaches no update service: every download fails.
class NoUpdateService : public UpdateDownloader {
 public:
  bool Download(const std::string&, const std::filesystem::path&) override { return false; }
};

inline constexpr FieldDescription LOCAL_FILE_FIELD{"EditLocalFirmwareName", FieldKind::PATH, 520};
inline constexpr int UPDATE_ROW_COUNT = 10;
inline constexpr std::uint32_t AUTOMATIC_UPDATE_DELAY_MS = 100;

inline constexpr std::string_view UPDATE_OPTIONAL[] = {"Exit"};
inline constexpr std::string_view UPDATE_LIST_CONTROLS[] = {
    "Caption Title", "Cancel",     "Update",     "Download",   "DeviceSel1", "DeviceSel2", "DeviceSel3",
    "DeviceSel4",    "DeviceSel5", "DeviceSel6", "DeviceSel7", "DeviceSel8", "DeviceSel9", "DeviceSel10"};
inline constexpr std::string_view UPDATE_PASS_CONTROLS[] = {"Caption Title",
                                                            "Caption Path",
                                                            "Close",
                                                            "local file name",
                                                            "ProgressBar",
                                                            "Caption State",
                                                            "Caption Download FileName",
                                                            "Caption Hint",
                                                            "Borwse"};
// The list of pending updates and the screen that shows a pass.
inline constexpr DialogScreenFile UPDATE_LIST_SCREEN{"skin_update_hint.ini", UPDATE_LIST_CONTROLS, UPDATE_OPTIONAL};
inline constexpr DialogScreenFile UPDATE_PASS_SCREEN{"skin_update_exe.ini", UPDATE_PASS_CONTROLS, UPDATE_OPTIONAL};

struct UpdateDialogSetup {
  std::string SkinsFolder;  // with trailing "/"
  // Told true when the dialog opens and false when it has closed.
  std::function<void(bool open)> ModalNotify;
  // The window's update check (MarkPendingUpdates), run before and after a pass.
  std::function<void()> MarkPending;
  // A folder to download into; nothing when the user cancels.
  std::function<std::optional<std::filesystem::path>()> ChooseFolder;
  // Opens a folder in the desktop's file manager.
  std::function<void(const std::u16string& path)> OpenPath;
};

class TFormUpdate : public ModalDialog {
 public:
  TFormUpdate(DialogDesktop& desktop, Host& host, DeviceTable& devices, FirmwareUpdater& updater,
              FirmwareUpdateWindow& ui, UpdateDownloader& downloader, UpdateDialogSetup setup);
  ~TFormUpdate() override;

  // Shows the list when `showList` is set or `automatic` is not, and something is pending;
  // otherwise the update screen, which in automatic mode flashes the current device's
  // built-in image (after asking) 100 ms after it is shown. Runs until closed.
  void ShowUpdateDialog(bool showList, bool automatic);
  // The update screen for `device` with the file choice opened at once (100 ms after the
  // screen is shown), for a device this build carries no image for. Runs until closed.
  void ShowLocalFileDialog(TClassDevice& device);
  // The rows of the pending updates, one per line, for the hint of the window's update
  // control; empty when nothing is pending.
  std::u16string UpdateDescription();
  // An update pass runs: the update check is refused meanwhile.
  bool PassRunning() const { return passRunning_; }
  bool SoftwareAvailable() const { return false; }

  // The screens while the dialog is open, else null (for the window and the tests).
  TSkin* ListScreen() const { return list_.get(); }
  TSkin* UpdateScreen() const { return update_.get(); }
  TSkin* ShownScreen() const { return shown_; }

 private:
  // LOCAL_FILE opens as MANUAL and starts the file choice by itself.
  enum class Screen { LIST, MANUAL, AUTOMATIC, PASS, DOWNLOAD, LOCAL_FILE };

  void Run(Screen first);
  void ShowScreens(Screen first);
  void StartAfterDelay(void (TFormUpdate::*step)());
  bool AnyPending() const;
  void FreeScreens();
  void StyleList(TSkin& skin);
  void StyleUpdate(TSkin& skin);
  void FillRows();
  void RefreshButtons();
  void ShowUpdateScreen(Screen mode);
  void OnButton(TSkinButton& button) override;
  void ToggleRow(int row, bool ticked);
  void RunPass(bool downloadOnly);
  bool PassItem(TClassDevice& device, bool downloadOnly, const std::filesystem::path& folder);
  void RunManual();
  void RunAutomatic();
  void SetCloseEnabled(bool enabled);
  std::vector<TClassDevice*> TickedDevices();

  Host& host_;
  DeviceTable& devices_;
  FirmwareUpdater& updater_;
  FirmwareUpdateWindow& ui_;
  UpdateDownloader& downloader_;
  UpdateDialogSetup setup_;
  std::unique_ptr<TSkin> list_;
  std::unique_ptr<TSkin> update_;
  TSkin* shown_ = nullptr;
  Screen mode_ = Screen::LIST;
  std::array<int, UPDATE_ROW_COUNT> rowDevice_{};
  bool passRunning_ = false;
  std::optional<TimerId> automaticTimer_;
  // The device a local file is chosen for; the current device when null.
  TClassDevice* localFileDevice_ = nullptr;
};

}  // namespace r36

#pragma once
// The main window's firmware updates: the updater and the update dialog, the number of
// devices behind the built-in firmware on the update controls, and what an update run by
// the window shows (the file choice and the skinned message boxes of the desktop, and the
// progress binding on the screen given).

#include <functional>
#include <memory>

#include "app/dialogs/update_dialog.h"
#include "app/main_screen.h"
#include "app/main_window_setup.h"
#include "app/shell_platform.h"
#include "app/skin_progress_binding.h"
#include "device/device_table.h"
#include "device/main_window_services.h"
#include "firmware/firmware_updater.h"
#include "firmware/update_window.h"

namespace r36 {

class WindowFirmwareUi : public FirmwareUpdateWindow {
 public:
  // `modalNotify` is told when the update dialog opens and closes, `dialogOpen` answers
  // whether a modal dialog is open.
  WindowFirmwareUi(Host& host, HidController& controller, ShellPlatform& platform, MainWindowServices& window,
                   DeviceTable& devices, MainScreen& screen, const MainWindowSetup& setup,
                   std::function<void(bool)> modalNotify, std::function<bool()> dialogOpen);
  ~WindowFirmwareUi() override;
  WindowFirmwareUi(const WindowFirmwareUi&) = delete;
  WindowFirmwareUi& operator=(const WindowFirmwareUi&) = delete;

  FirmwareUpdater& Updater() { return *updater_; }
  const FirmwareUpdater& Updater() const { return *updater_; }
  // Created when the desktop offers the dialog.
  TFormUpdate* UpdateDialog() const { return updateDialog_.get(); }
  // The caption and bar a long operation reports to (bound by the operation).
  SkinProgressBinding& ProgressBinding() { return progress_; }

  // Marks the devices that need a firmware update and shows their number.
  void MarkPendingUpdates();
  int UpdateCount() const { return updateCount_; }
  void SetUpdateCount(int count);
  void RefreshUpdateControls();
  // The update button updates the current device at once; the tool lists every pending
  // update, or with none pending offers the current keyboard a local firmware file. A
  // pending device this build carries no image for is told so and offered a local file.
  void OpenUpdateDialog(bool currentDevice);

  // FirmwareUpdateWindow.
  std::optional<std::filesystem::path> ChooseFirmwareFile(const std::u16string& filter) override;
  bool ConfirmUpdate(const std::u16string& question, const std::u16string& title) override;
  void ShowFirmwareFileError(const std::u16string& text, const std::u16string& title) override;
  bool OtherDialogOpen() const override { return dialogOpen_(); }
  UpdateProgress& BindProgress(TSkin* page, const std::string& progressBarName,
                               const std::string& stateCaptionName) override;
  void UnbindProgress() override { progress_.Unbind(); }

 private:
  TClassDevice* PendingWithoutImage(TClassDevice* device) const;
  void OfferLocalFile(TClassDevice& device);

  ShellPlatform& platform_;
  DeviceTable& devices_;
  MainScreen& screen_;
  const MainWindowSetup& setup_;
  std::function<bool()> dialogOpen_;
  SkinProgressBinding progress_;
  std::unique_ptr<FirmwareUpdater> updater_;
  NoUpdateService noUpdateService_;
  std::unique_ptr<TFormUpdate> updateDialog_;
  int updateCount_ = 0;
};

}  // namespace r36

#pragma once
// The main window `TForm1` as the core sees it. What it shows goes through ShellPlatform,
// so the same object runs the tray program and the tests.
//
// TForm1 (main_window.cpp) starts and ends the program, dispatches the main screen's
// clicks, device changes and private messages, and owns the parts that do the rest:
//   MainScreen (main_screen.*)          building the screen, styles, popup menus, language
//   DevicePages (device_pages.*)        which device is shown, its pages and texts
//   KeyAssignment (key_assignment.*)    the assignment menu and the setup dialog
//   WindowFirmwareUi (window_firmware_ui.*)  firmware updates and their controls
//   DeviceEvents (device_events.*)      input reports, host actions, the heartbeat
//   TrayProfiles (tray_profiles.*)      tray, profile menu, manager and file, the watch
//   LightSync (light_sync.*)            light settings and their dialog

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/device_events.h"
#include "app/device_pages.h"
#include "app/key_assignment.h"
#include "app/light_sync.h"
#include "app/main_screen.h"
#include "app/main_window_setup.h"
#include "app/shell_platform.h"
#include "app/stored_files_watch.h"
#include "app/tray_profiles.h"
#include "app/window_firmware_ui.h"
#include "base/host.h"
#include "device/device_table.h"
#include "device/hid.h"
#include "device/main_window_services.h"
#include "program/window_messages.h"
#include "skin/skin_model.h"
#include "text/languages.h"

namespace r36 {

class TFormLightSync;
class TFormProfileManager;

class TForm1 : public MainWindowServices {
 public:
  TForm1(Host& host, HidController& controller, ShellPlatform& platform, Languages& languages, MainWindowSetup setup);
  ~TForm1() override;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // --- Start and end ---
  // Creates the devices (from `devices`), reads the settings and builds the main screen.
  // False after a failure the user was told about; the program then ends.
  bool Construct(std::vector<std::unique_ptr<TClassDevice>> devices);
  // Runs once the program's windows exist: captions, HID handling, the first device scan,
  // the heartbeat.
  void AfterFormsStart();
  // Every close request: ends the open dialogs as their Cancel would, then hides to the
  // tray unless the program is ending (Tag 1).
  void FormClose();
  // Program end: releases screens and devices, deletes the configuration when asked.
  void FormDestroy();
  // "Exit" of the tray menu.
  void ExitClick();
  int Tag = 0;

  // --- The parts ---
  DeviceTable& Devices() { return devices_; }
  MainScreen& Screen() { return screen_; }
  TSkin* MainSkin() const { return screen_.Skin(); }
  DevicePages& Pages() { return pages_; }
  KeyAssignment& Keys() { return keys_; }
  TrayProfiles& Profiles() { return profiles_; }
  LightSync& Light() { return light_; }
  WindowFirmwareUi& Firmware() { return firmware_; }
  DeviceEvents& Events() { return events_; }

  // --- The main screen's dispatch ---
  void MainDispatch(TSkin& skin, TSkinButton& button);
  // Shows (or with `force` refreshes) the window over the current device.
  void ShowConfigWindow(bool show, bool force);

  // --- Events ---
  void HandleDeviceChange();
  void HandleDeviceData(HidDevice& device, std::uint8_t reportId, std::span<const std::uint8_t> data);
  // Posts a private message; it is handled after the caller returns.
  void PostMessage(std::uint32_t message, std::uint32_t wParam, std::uint64_t lParam);
  // Handles a private message at once; false when its checks refused it.
  bool HandleMessage(std::uint32_t message, std::uint32_t wParam, std::uint64_t lParam);
  std::uint64_t ApplicationHandle() const { return applicationHandle_; }

  // --- The tray icon's "Config" and double-click ---
  void ConfigClick();
  // The profile manager and light synchronisation dialogs, when the desktop offers them.
  TFormProfileManager* ProfileManagerDialog() const { return profileManagerDialog_.get(); }
  TFormLightSync* LightSyncDialog() const { return lightSyncDialog_.get(); }

  // --- State ---
  bool InitComplete() const { return initComplete_; }
  bool HidReady() const { return hidReady_; }
  bool ShowAtStart() const { return showAtStart_; }
  bool DeleteConfigOnExit() const { return deleteConfigOnExit_; }
  int UiDisableDepth() const { return uiDisableDepth_; }
  // Modal dialogs tell the window while they are open; the watch pauses meanwhile.
  void ModalDialogOpen(bool open);
  // Whether one of the window's popup menus is open; the desktop side reports it.
  void SetPopupOpen(bool open) { popupOpen_ = open; }
  bool PopupOpen() const { return popupOpen_; }

  // --- MainWindowServices ---
  void SetUiEnabled(bool enabled) override;
  void PostHostAction(std::uint32_t wParam) override;
  bool FirmwareUpdateRunning() const override;
  const TClassDevice* FirmwareUpdateTarget() const override;
  bool FlashingRuns() const override;
  bool MainWindowVisible() const override;
  void ShowErrorMessage(const std::u16string& text) override;
  bool KeepProfileChangesMadeHere(int profile, const std::u16string& name) override;
  int DeviceIndex(const TClassDevice* device) const override { return devices_.IndexOf(device); }
  SkinEnvironment PageEnvironment(int x, int y) override;
  bool OpenAssignmentMenu(TClassDevice& device, TSkin& page, std::string_view control, int key) override;
  const KeyNames* PageKeyNames() const override { return &keys_.Names(); }

 private:
  void ApplyTexts();
  void DispatchMenuControl(std::string_view name);
  void ApplyClicked(bool close);
  void ResetDefaultClicked();
  void ResetClicked();
  bool WaitForForeground();
  void DeleteConfiguration();
  void CloseOpenDialogs();
  void CloseAfterUpdate();
  std::unique_ptr<TFormProfileManager> CreateProfileManagerDialog();
  std::unique_ptr<TFormLightSync> CreateLightSyncDialog();

  Host& host_;
  HidController& controller_;
  ShellPlatform& platform_;
  Languages& languages_;
  MainWindowSetup setup_;
  DeviceTable devices_;
  MainScreen screen_;
  KeyAssignment keys_;
  WindowFirmwareUi firmware_;
  DevicePages pages_;
  DeviceEvents events_;
  // Before the parts that use them.
  std::unique_ptr<TFormProfileManager> profileManagerDialog_;
  std::unique_ptr<TFormLightSync> lightSyncDialog_;
  TrayProfiles profiles_;
  LightSync light_;
  StoredFilesWatch storedFiles_;
  std::uint64_t applicationHandle_;

  bool initComplete_ = false;
  bool hidReady_ = false;
  bool showAtStart_ = true;
  bool deleteConfigOnExit_ = false;
  bool destroyed_ = false;
  bool showConfigRunning_ = false;
  bool popupOpen_ = false;
  int uiDisableDepth_ = 0;
  int modalDepth_ = 0;
  // Runs while a close request waits for a firmware update to end.
  std::optional<TimerId> closeTimer_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace r36

#pragma once
// The main window `TForm1` as the core sees it: the device table, the main screen and the
// device pages, the tray and profile menus, the control dispatch, device and message events,
// the heartbeat and the foreground-program watch. What it shows goes through ShellPlatform,
// so the same object runs the tray program and the tests.
//
// The operations live in several files: main_window.cpp (start and end), main_screen.cpp
// (building and dispatch), device_pages.cpp (selection, pages, device texts),
// device_events.cpp (arrival, input, messages, heartbeat), tray_profiles.cpp (tray,
// profile menu, watch, profile manager), key_assignment.cpp (the assignment menu and its
// dialogs), light_sync.cpp (light settings and their dialog).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_controls.h"
#include "app/shell_platform.h"
#include "app/skin_progress_binding.h"
#include "app/window_firmware_ui.h"
#include "app/dialogs/profile_block.h"
#include "app/dialogs/update_dialog.h"
#include "base/host.h"
#include "device/device_table.h"
#include "device/hid.h"
#include "device/light_sync_settings.h"
#include "device/main_window_services.h"
#include "device/raw_input.h"
#include "program/command_line.h"
#include "program/window_messages.h"
#include "skin/skin_model.h"
#include "text/languages.h"

namespace r36 {

class MacroStore;
class TFormLightSync;
class TFormProfileManager;
class TFormSetup;
class TFormUpdate;

inline constexpr std::uint32_t HEARTBEAT_MS = 10000;
inline constexpr std::uint32_t HEARTBEAT_POSTPONED_MS = 1000;
// The font of a language whose own fonts are not installed.
inline constexpr const char* UNIVERSAL_FONT_NAME = "Arial Unicode MS";

struct MainWindowSetup {
  std::string SkinsFolder;  // with trailing "/"
  std::string ConfigFolder;  // with trailing "/"
  CommandLineOptions Options;
  std::string ProgramVersion;
  std::u16string WebAddress;  // the maker's web page; empty hides it
  SystemLanguageId SystemLanguage;
};

class TForm1 : public MainWindowServices {
 public:
  TForm1(Host& host, HidController& controller, ShellPlatform& platform, Languages& languages,
         MainWindowSetup setup);
  ~TForm1() override;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // --- Start and end (main_window.cpp) ---
  // Creates the devices (from `devices`), reads the settings and builds the main screen.
  // False after a failure the user was told about; the program then ends.
  bool Construct(std::vector<std::unique_ptr<TClassDevice>> devices);
  // Runs once the program's windows exist: captions, HID handling, the first device scan,
  // the heartbeat.
  void AfterFormsStart();
  // Every close request: hides to the tray unless the program is ending (Tag 1).
  void FormClose();
  // Program end: releases screens and devices, deletes the configuration when asked.
  void FormDestroy();
  // "Exit" of the tray menu.
  void ExitClick();
  int Tag = 0;

  // --- The screens (main_screen.cpp) ---
  Status BuildMainScreen();
  void MainDispatch(TSkin& skin, TSkinButton& button);
  TSkin* MainSkin() const { return mainSkin_.get(); }
  // The caption and bar a long operation reports to (bound by the operation).
  SkinProgressBinding& ProgressBinding() { return progress_; }
  void SetUpdateCount(int count);
  void RefreshUpdateControls();
  void ApplyTexts();
  void ApplyLanguageFont();
  void SetLanguage(int index);
  // True when a file was imported into the profile.
  bool ImportProfile(int profile);
  void ExportProfile(int profile);

  // --- Devices and pages (device_pages.cpp) ---
  DeviceTable& Devices() { return devices_; }
  bool SelectDevice(int index, bool force);
  bool NextDevice();
  bool PreviousDevice();
  void RebuildPageButtons();
  void ShowDevicePage(int index);
  void RefreshDeviceInfo();
  void ShowConfigWindow(bool show, bool force);
  // Firmware text of the device info: "1.53", "12.34", "---" or "(Virtual Device)".
  std::u16string FirmwareText() const;

  // --- Events (device_events.cpp) ---
  void HandleDeviceChange();
  void HandleDeviceData(HidDevice& device, std::uint8_t reportId, std::span<const std::uint8_t> data);
  // Posts a private message; it is handled after the caller returns.
  void PostMessage(std::uint32_t message, std::uint32_t wParam, std::uint64_t lParam);
  // Handles a private message at once; false when its checks refused it.
  bool HandleMessage(std::uint32_t message, std::uint32_t wParam, std::uint64_t lParam);
  void SendHeartbeat(int index);
  std::uint64_t ApplicationHandle() const { return applicationHandle_; }
  bool HeartbeatRunning() const { return heartbeat_.has_value(); }
  std::uint32_t HeartbeatInterval() const { return heartbeatInterval_; }

  // --- Tray, profiles and the watch (tray_profiles.cpp) ---
  void SetTrayState(int state);
  void SetWatch(bool on, bool remember);
  bool WatchActive() const { return watchActive_; }
  bool WatchWanted() const { return watchWanted_; }
  std::u16string ProfileName(int index);
  void RefreshProfileMenu();
  void RefreshAutoSwitchControl();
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
  // A top-level window of another program appeared; `exePath` is its executable.
  void OnNewTopLevelWindow(std::u16string_view exePath);
  std::vector<PopupItem> ProfileMenuItems();
  bool TrayConfigEnabled() const { return trayConfigEnabled_; }
  bool TrayPlugged() const { return trayPlugged_; }
  // The tray icon's "Config" and double-click.
  void ConfigClick();

  // --- Light synchronisation (light_sync.cpp) ---
  // Gives every available device that takes part in light synchronisation, and whose zones
  // hold bit `zone` (every such device for a negative zone), the settings when they share a
  // zone with it, else "stop"; no settings sends every one of them "stop".
  void Broadcast(const LightSyncSettings* settings, int confirmed, int preview, int zone);
  // The OR of the zones of the available devices that take part.
  std::uint32_t LightSyncZones();
  // "Light Sync": the dialog on a copy of the saved settings; confirmed, the copy is saved
  // and sent to the devices.
  void LightSyncClicked();
  const LightSyncSettings& SavedLightSync() const { return lightSaved_; }

  // --- The key-assignment menu (key_assignment.cpp) ---
  bool AssignFunction(std::string_view itemName, int key, int entry);
  std::vector<PopupItem> AssignmentMenuItems();
  // The setup and update dialogs, created with the window when the desktop offers them.
  TFormSetup* SetupDialog() const { return setupDialog_.get(); }
  TFormUpdate* UpdateDialog() const { return updateDialog_.get(); }
  TFormProfileManager* ProfileManagerDialog() const { return profileManagerDialog_.get(); }
  TFormLightSync* LightSyncDialog() const { return lightSyncDialog_.get(); }
  // Marks the devices that need a firmware update and shows their number.
  void MarkPendingUpdates();

  // --- State ---
  bool InitComplete() const { return initComplete_; }
  bool HidReady() const { return hidReady_; }
  bool ShowAtStart() const { return showAtStart_; }
  bool DeleteConfigOnExit() const { return deleteConfigOnExit_; }
  int UiDisableDepth() const { return uiDisableDepth_; }
  int UpdateCount() const { return updateCount_; }
  const std::string& FontName() const { return fontName_; }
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
  int DeviceIndex(const TClassDevice* device) const override { return devices_.IndexOf(device); }
  SkinEnvironment PageEnvironment(int x, int y) override;
  bool OpenAssignmentMenu(TClassDevice& device, TSkin& page, std::string_view control, int key) override;
  const KeyNames* PageKeyNames() const override { return &keyNames_; }

 private:
  void StyleMainControls();
  void StylePageButtons();
  void CreateProfileMenu();
  void DispatchMenuControl(std::string_view name);
  void OpenUpdateDialog(bool currentDevice);
  void ApplyClicked(bool close);
  void ResetDefaultClicked();
  void ResetClicked();
  void PopupLanguageMenu();
  void PopupProfileMenu();
  void PopupDeviceMenu();
  int PopupAtControl(TSkin& skin, std::string_view control, std::vector<PopupItem> items, bool beside);
  int PopupAtControl(TSkin& skin, const TSkinButton& button, std::vector<PopupItem> items, bool beside);
  void RedrawAllScreens();
  void HandleHostAction(TClassDevice& device, std::uint8_t code);
  void CheckOutRawInputSource();
  bool HandleRawInputReport(HidDevice& device, std::uint8_t reportId, std::span<const std::uint8_t> data);
  void OnHeartbeatTimer();
  void StartHeartbeat(std::uint32_t intervalMs);
  bool WaitForForeground();
  void DeleteConfiguration();
  std::optional<std::filesystem::path> ChooseProfileFile(bool save, int profile);
  std::string LanguageFontName(const LanguageTable* table) const;
  bool AnyProfileLinked();
  void ReportAutoSwitchWanted();

  Host& host_;
  HidController& controller_;
  ShellPlatform& platform_;
  Languages& languages_;
  MainWindowSetup setup_;
  DeviceTable devices_;
  TWmInput rawInput_;
  // The receiver collection whose reports are raw input, checked out while it is there.
  HidDevice* rawSource_ = nullptr;
  std::unique_ptr<TSkin> mainSkin_;
  SkinProgressBinding progress_;
  MainControls controls_;
  KeyNames keyNames_;
  std::unique_ptr<WindowFirmwareUi> firmwareUi_;
  std::unique_ptr<FirmwareUpdater> updater_;
  NoUpdateService noUpdateService_;
  std::unique_ptr<TFormSetup> setupDialog_;
  std::unique_ptr<TFormUpdate> updateDialog_;
  std::unique_ptr<TFormProfileManager> profileManagerDialog_;
  std::unique_ptr<TFormLightSync> lightSyncDialog_;
  ProfileBlock profileBlock_;
  // The light settings as saved, and the copy the dialog edits.
  LightSyncSettings lightSaved_;
  LightSyncSettings lightWork_;
  SkinPoint pagePos_;
  std::uint64_t applicationHandle_;

  bool initComplete_ = false;
  bool hidReady_ = false;
  bool showAtStart_ = true;
  bool deleteConfigOnExit_ = false;
  bool demoMode_ = false;
  bool destroyed_ = false;
  bool showConfigRunning_ = false;
  bool trayConfigEnabled_ = false;
  bool trayPlugged_ = false;
  bool watchWanted_ = false;
  bool watchActive_ = false;
  bool popupOpen_ = false;
  int uiDisableDepth_ = 0;
  int modalDepth_ = 0;
  int updateCount_ = 0;
  std::string fontName_;
  std::optional<TimerId> heartbeat_;
  std::uint32_t heartbeatInterval_ = HEARTBEAT_MS;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace r36

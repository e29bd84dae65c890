/*
 * TForm1 is the main window: the constructor wires the screen, keys, firmware, pages, events,
 * profiles, light sync and stored-file parts to each other through callbacks. Construct then loads
 * the light settings, the language, the devices and the screen, and AfterFormsStart turns on
 * device handling, the tray, stored files and the heartbeat, so Construct must succeed first.
 * After that, device changes and device data come from the controller's callbacks, clicks come
 * through MainDispatch, and posted requests come through HandleMessage. The shared counters
 * modalDepth_ and uiDisableDepth_ decide when profile watching and stored-file work may run, and
 * hidReady_ and initComplete_ hold events back until start-up has reached them.
 */
#include "app/main_window.h"

#include <filesystem>
#include <random>
#include <system_error>

#include "app/dialogs/light_sync_dialog.h"
#include "app/dialogs/profile_manager_dialog.h"
#include "app/dialogs/setup_dialog.h"
#include "base/private_folder.h"
#include "base/utf.h"
#include "device/profile_data.h"
#include "skin/dialog_result.h"
#include "text/main_settings.h"
#include "text/text_ids.h"

namespace r36 {

namespace {

// The files of the shell that a configuration wipe deletes besides the devices' own.
constexpr const char* SHELL_FILES[] = {MAIN_SETTINGS_FILE, "lightSyncData.bin", "customDefineColor.txt", "macro.kiv"};

// WaitForForeground makes up to 101 checks about 10 ms apart, so it gives up after roughly one
// second.
constexpr int FOREGROUND_CHECKS = 101;
constexpr std::uint32_t FOREGROUND_CHECK_MS = 10;
// Host action codes must have this top bit set; HandleMessage refuses the others.
constexpr std::uint8_t HOST_ACTION_FLAG = 0x80;
// How often a close request that waits for a firmware update looks whether it has ended.
constexpr std::uint32_t UPDATE_END_POLL_MS = 100;

// Messages posted to ourselves carry this value where the system would pass the
// application window's handle; other senders cannot guess it.
std::uint64_t NewApplicationHandle() {
  // Two draws fill the high and low halves, and the final OR makes the value odd, so it is never
  // zero.
  std::random_device random;
  return (static_cast<std::uint64_t>(random()) << 32) | random() | 1u;
}

}  // namespace

// Several callbacks capture this and reach parts built after the one holding them (the pages part
// calls profiles_, the dialogs call profiles_ and light_), so none of them may run before the
// constructor ends.
TForm1::TForm1(Host& host, HidController& controller, ShellPlatform& platform, Languages& languages,
               MainWindowSetup setup)
    : host_(host),
      controller_(controller),
      platform_(platform),
      languages_(languages),
      setup_(std::move(setup)),
      screen_(host, platform, languages, devices_, setup_),
      keys_(platform, devices_, screen_, setup_, [this](bool open) { ModalDialogOpen(open); }),
      firmware_(
          host, controller, platform, *this, devices_, screen_, setup_, [this](bool open) { ModalDialogOpen(open); },
          [this] { return modalDepth_ > 0; }),
      pages_(devices_, screen_, firmware_, setup_, [this] { profiles_.RefreshProfileMenu(); }),
      events_(host, controller, platform, devices_, firmware_.Updater(), *this,
              [this] { return FirmwareUpdateRunning() || uiDisableDepth_ > 0; }),
      profileManagerDialog_(CreateProfileManagerDialog()),
      lightSyncDialog_(CreateLightSyncDialog()),
      profiles_(platform, devices_, screen_, setup_, profileManagerDialog_.get(),
                [this](std::uint32_t wParam) { PostMessage(MSG_PROFILE_SWITCH, wParam, applicationHandle_); }),
      light_(devices_, events_, setup_, lightSyncDialog_.get()),
      storedFiles_(host, devices_,
                   [this] { return modalDepth_ > 0 || FirmwareUpdateRunning() || uiDisableDepth_ > 0; }),
      applicationHandle_(NewApplicationHandle()) {
  // Read once, at the first device connection, and cleared there.
  showAtStart_ = setup_.Options.ShowAtStart;
  // Both callbacks are cleared in the destructor; until AfterFormsStart sets hidReady_ their
  // handlers return at once.
  controller_.OnDeviceChange = [this] { HandleDeviceChange(); };
  controller_.OnDeviceData = [this](HidDevice& device, std::uint8_t reportId, std::span<const std::uint8_t> data) {
    HandleDeviceData(device, reportId, data);
  };
}

// The parts reach the dialogs only once they exist; the dialogs' callbacks reach the parts
// when they run.
std::unique_ptr<TFormProfileManager> TForm1::CreateProfileManagerDialog() {
  // Without a dialog desktop there is no dialog, and every user of it (LightSync,
  // CloseOpenDialogs) accepts null.
  DialogDesktop* desktop = platform_.EditDialogDesktop();
  if (desktop == nullptr) return nullptr;
  ProfileManagerSetup dialog{setup_.SkinsFolder,
                             [this](bool open) { ModalDialogOpen(open); },
                             [this] { profiles_.ApplyProfileBlock(); },
                             [this] { profiles_.ReloadProfileBlock(); },
                             [this](int profile) { return profiles_.ImportProfile(profile); },
                             [this](int profile) { profiles_.ExportProfile(profile); },
                             [this](const std::u16string& current) -> std::optional<std::u16string> {
                               // Cancelling the file choice gives nullopt to the dialog.
                               const auto chosen = platform_.ChooseProgramFile(current);
                               if (!chosen) return std::nullopt;
                               return chosen->u16string();
                             }};
  return std::make_unique<TFormProfileManager>(*desktop, std::move(dialog));
}

// The dialog's broadcast and heartbeat go through light_ and events_, which exist only after the
// constructor; -1 sends the heartbeat to every device.
std::unique_ptr<TFormLightSync> TForm1::CreateLightSyncDialog() {
  DialogDesktop* desktop = platform_.EditDialogDesktop();
  if (desktop == nullptr) return nullptr;
  LightSyncSetup dialog{setup_.SkinsFolder, [this](bool open) { ModalDialogOpen(open); },
                        [this](const LightSyncSettings* settings, int confirmed, int preview, int zone) {
                          light_.Broadcast(settings, confirmed, preview, zone);
                        },
                        [this] { events_.SendHeartbeat(-1); }};
  return std::make_unique<TFormLightSync>(*desktop, host_, std::move(dialog));
}

TForm1::~TForm1() {
  *alive_ = false;
  // The dialogs are freed before FormDestroy releases the screen and the devices; the controller
  // callbacks are cleared last.
  profileManagerDialog_.reset();
  lightSyncDialog_.reset();
  FormDestroy();
  controller_.OnDeviceChange = nullptr;
  controller_.OnDeviceData = nullptr;
}

bool TForm1::Construct(std::vector<std::unique_ptr<TClassDevice>> devices) {
  // Tray events stay off until AfterFormsStart, so the tray cannot open the window mid-start.
  platform_.SetTrayEventsEnabled(false);
  CreatePrivateFolder(setup_.ConfigFolder);
  // A repaired settings file is reported at once, before the screen exists, in a plain message.
  if (const auto repaired = light_.Load()) ShowErrorMessage(*repaired);
  languages_.SetUp();
  languages_.Select(ReadLanguageIndex(setup_.ConfigFolder), setup_.SystemLanguage);
  // Each later language change redoes the font and all texts and shows the device page again (-1
  // passed to ShowDevicePage).
  languages_.OnLanguageChanged = [this] {
    screen_.ApplyLanguageFont();
    ApplyTexts();
    pages_.ShowDevicePage(-1);
  };
  // A failure here or in the screen build ends the host and returns false; AfterFormsStart then
  // does nothing because initComplete_ stays false.
  if (Status created = devices_.Create(std::move(devices), setup_.Options.AppDemoMode); !created) {
    platform_.ShowPlainMessage(Utf8ToUtf16(created.ErrorText()));
    host_.terminate();
    return false;
  }
  platform_.SetTrayVisible(true);
  profiles_.SetTrayState(0);
  firmware_.ProgressBinding().Unbind();
  // The weak flag makes a click that arrives once the shared flag is gone do nothing.
  const SkinEventHandler dispatch = [this, alive = std::weak_ptr<bool>(alive_)](TSkin& skin, TSkinButton& button) {
    if (!alive.expired()) MainDispatch(skin, button);
  };
  if (Status built = screen_.Build(dispatch); !built) {
    platform_.ShowPlainMessage(
        Utf8ToUtf16("Application Init Fail!!\n" + built.ErrorText() + "\nSkins folder: " + setup_.SkinsFolder));
    host_.terminate();
    return false;
  }
  firmware_.SetUpdateCount(firmware_.UpdateCount());
  events_.ListenToRawInput();
  // Lets AfterFormsStart and show requests proceed.
  initComplete_ = true;
  return true;
}

void TForm1::AfterFormsStart() {
  if (host_.terminating() || !initComplete_) return;
  screen_.ApplyLanguageFont();
  ApplyTexts();
  // Set before the scan below, because HandleDeviceChange and HandleDeviceData both return early
  // without it; the direct call does the first scan.
  hidReady_ = true;
  controller_.DeviceChange();
  HandleDeviceChange();
  platform_.SetTrayEventsEnabled(true);
  storedFiles_.Start(platform_, setup_.ConfigFolder);
  events_.StartHeartbeat(HEARTBEAT_MS);
  firmware_.MarkPendingUpdates();
}

void TForm1::ExitClick() {
  // Tag 1 makes FormClose quit instead of hiding.
  Tag = 1;
  FormClose();
}

// Any open dialog is cancelled first; with Tag 0 the window only hides, and every device reloads
// its settings with a flag saying whether the program is quitting.
void TForm1::FormClose() {
  CloseOpenDialogs();
  if (Tag == 0) {
    platform_.HideMainWindow();
  }
  for (int i = 0; i < devices_.DeviceCount(); ++i) devices_.DeviceAt(i)->ReloadSettings(Tag != 0);
  if (Tag != 0) platform_.Quit();
}

// Ending in the middle of a firmware update would leave the keyboard in its bootloader, so
// the close waits for the update to finish; the update bounds its own waits.
void TForm1::CloseAfterUpdate() {
  // Without an update the close happens at once; a second request while the timer waits is
  // ignored.
  if (!FirmwareUpdateRunning()) return FormClose();
  if (closeTimer_) return;
  // Polls every 100 ms and stops its own timer before closing, so FormClose runs once.
  closeTimer_ = host_.startTimer(UPDATE_END_POLL_MS, [this, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.expired() || FirmwareUpdateRunning()) return;
    host_.stopTimer(*closeTimer_);
    closeTimer_.reset();
    FormClose();
  });
}

// A dialog must not stay standing over a window that hides or a program that ends.
void TForm1::CloseOpenDialogs() {
  // Dialogs that were never made are null and are skipped.
  ModalDialog* const dialogs[] = {keys_.SetupDialog(), firmware_.UpdateDialog(), profileManagerDialog_.get(),
                                  lightSyncDialog_.get()};
  for (ModalDialog* dialog : dialogs)
    if (dialog != nullptr) dialog->CloseAsCancel();
}

void TForm1::FormDestroy() {
  // Runs once, whether from the destructor or earlier.
  if (destroyed_) return;
  destroyed_ = true;
  if (closeTimer_) host_.stopTimer(*closeTimer_);
  closeTimer_.reset();
  profiles_.SetWatch(false, true);
  platform_.WatchFolder({}, nullptr);
  events_.StopHeartbeat();
  firmware_.ProgressBinding().Unbind();
  // The screen and its pages are released before the devices are cleared, and the configuration is
  // deleted while the devices still exist, because it asks each one to delete its files.
  screen_.Release();
  if (deleteConfigOnExit_) DeleteConfiguration();
  devices_.Clear();
  events_.Release();
}

void TForm1::DeleteConfiguration() {
  // Errors are ignored, so a missing file or a busy folder does not stop the wipe.
  std::error_code ignored;
  for (const char* name : SHELL_FILES)
    std::filesystem::remove(std::filesystem::path(setup_.ConfigFolder) / name, ignored);
  for (int i = 0; i < devices_.DeviceCount(); ++i) devices_.DeviceAt(i)->DeleteSettingsFiles();
  // Succeeds only when nothing else is left in the folder.
  std::filesystem::remove(setup_.ConfigFolder, ignored);
}

void TForm1::ApplyTexts() {
  platform_.SetTrayTexts(GetText(TEXT_CONFIGURATION), GetText(TEXT_EXIT));
  profiles_.RefreshProfileMenu();
  // Screen captions and page controls change only once the screen is built; the tray, the profile
  // menu and the devices are always updated.
  if (screen_.Skin() != nullptr) {
    screen_.ApplyCaptions();
    pages_.RebuildPageButtons();
    pages_.RefreshDeviceInfo();
    firmware_.RefreshUpdateControls();
  }
  for (int i = 0; i < devices_.DeviceCount(); ++i) devices_.DeviceAt(i)->ApplyLanguage();
}

void TForm1::MainDispatch(TSkin& skin, TSkinButton& button) {
  // Clicks from device pages are not handled here; page buttons are matched first, and every other
  // name goes to the menu controls.
  if (&skin != screen_.Skin()) return;
  const std::string name = button.Name;
  for (std::size_t k = 0; k < std::size(PAGE_BUTTON_NAMES); ++k) {
    if (name == PAGE_BUTTON_NAMES[k]) return pages_.ShowDevicePage(static_cast<int>(k));
  }
  DispatchMenuControl(name);
}

// Names that match nothing are ignored; Import and Export need a current device.
void TForm1::DispatchMenuControl(std::string_view name) {
  TClassDevice* device = devices_.CurrentDeviceObject();
  if (name == "Min") {
    platform_.MinimiseMainWindow();
  } else if (name == "Exit" || name == "Cancel") {
    // FormClose keeps the current Tag, so at 0 this hides the window rather than quitting.
    FormClose();
  } else if (name == "Ok" || name == "Apply") {
    ApplyClicked(name == "Ok");
  } else if (name == "Help" || name == "Web") {
    if (!setup_.WebAddress.empty()) platform_.OpenPath(setup_.WebAddress);
  } else if (name == "Language") {
    screen_.PopupLanguageMenu();
  } else if (name == "Prev Device Page") {
    pages_.PreviousDevice();
  } else if (name == "Next Device Page") {
    pages_.NextDevice();
  } else if (name == "Profile Select") {
    profiles_.PopupProfileMenu();
  } else if (name == "Profile Management") {
    profiles_.ProfileManager();
  } else if (name == "Profile Management Enable") {
    profiles_.AutoSwitchClicked();
  } else if (name == "Device Select Popup") {
    pages_.PopupDeviceMenu();
  } else if (name == "RESET DEFAULT") {
    ResetDefaultClicked();
  } else if (name == "Reset") {
    ResetClicked();
  } else if (name == "Import" && device != nullptr) {
    profiles_.ImportProfile(device->CurrentProfile);
  } else if (name == "Export" && device != nullptr) {
    profiles_.ExportProfile(device->CurrentProfile);
  } else if (name == "Light Sync") {
    light_.LightSyncClicked();
  } else if (name == "Update Tool" || name == "Update Button") {
    firmware_.OpenUpdateDialog(name == "Update Button");
  }
}

// A write or save that failed is told, and keeps the window open so that nothing is lost
// from view.
void TForm1::ApplyClicked(bool close) {
  // Every device is written even after one fails, and the errors are joined one per line, so two
  // failures give "e1\ne2", which FittingReason then shortens line by line.
  std::string failures;
  for (int i = 0; i < devices_.DeviceCount(); ++i) {
    const Status applied = devices_.DeviceAt(i)->ApplySettings(true);
    if (!applied) failures += (failures.empty() ? "" : "\n") + applied.ErrorText();
  }
  // The heartbeat goes out whether or not the writes failed.
  events_.SendHeartbeat(-1);
  // The notice is titled with the caption of the button that was pressed, and on any failure Ok
  // does not close.
  if (!failures.empty()) return screen_.ShowFailure(GetText(close ? TEXT_OK : TEXT_SAVE_83), Utf8ToUtf16(failures));
  if (close) FormClose();
}

void TForm1::ResetDefaultClicked() {
  const int answer =
      platform_.ShowMessageBox("skin_message.ini", GetText(TEXT_ARE_YOU_SURE_YOU_WANT), GetText(TEXT_DEFAULT),
                               GetText(TEXT_WE_RECOMMEND_SAVING_BEFORE_RESETTING));
  // Only a confirmed answer restores defaults, and only for the current device.
  if (answer != DIALOG_OK) return;
  if (TClassDevice* device = devices_.CurrentDeviceObject()) device->RestoreDefaults();
  profiles_.RefreshProfileMenu();
}

void TForm1::ResetClicked() {
  // Every device reloads its settings, then the current device is selected again with the flag set
  // to true.
  for (int i = 0; i < devices_.DeviceCount(); ++i) devices_.DeviceAt(i)->ReloadSettings(false);
  pages_.SelectDevice(devices_.CurrentDevice, true);
}

void TForm1::ShowConfigWindow(bool show, bool force) {
  // Re-entry is blocked while a show is still running, because waiting for the foreground
  // processes events.
  if (!hidReady_ || !profiles_.TrayConfigEnabled() || showConfigRunning_) return;
  showConfigRunning_ = true;
  if (!show) show = platform_.MainWindowShown();
  screen_.RedrawAll();
  // With no available device only the redraw happens.
  if (devices_.AnyAvailable()) {
    bool wasVisible = platform_.MainWindowShown();
    if (force || !wasVisible) {
      if (!show && wasVisible) platform_.HideMainWindow();
      for (int i = 0; i < devices_.DeviceCount(); ++i) devices_.DeviceAt(i)->OnWindowShown(show);
      // If the current device cannot be selected, the next one is taken and the window counts as
      // hidden, so the foreground wait below runs.
      if (pages_.SelectDevice(devices_.CurrentDevice, true)) {
        wasVisible = platform_.MainWindowShown();
      } else {
        pages_.NextDevice();
        wasVisible = false;
      }
    }
    if (show) {
      platform_.ShowMainWindow();
      if (!wasVisible) {
        // Gives up, clearing the guard, when every device went away during the wait.
        if (!WaitForForeground()) {
          showConfigRunning_ = false;
          return;
        }
        pages_.SelectDevice(devices_.CurrentDevice, false);
      }
    }
    events_.SendHeartbeat(-1);
  }
  showConfigRunning_ = false;
}

// Waits for the window manager to bring the window to the front; false when meanwhile no
// device is left.
bool TForm1::WaitForForeground() {
  // Also stops when the host ends, and returns true in that case.
  for (int check = 0; check < FOREGROUND_CHECKS && !host_.terminating(); ++check) {
    if (platform_.MainWindowInForeground()) break;
    const std::uint32_t start = host_.tickMs();
    while (host_.tickMs() - start < FOREGROUND_CHECK_MS && !host_.terminating())
      host_.processEvents(FOREGROUND_CHECK_MS - (host_.tickMs() - start));
    if (!devices_.AnyAvailable()) return false;
  }
  return true;
}

void TForm1::HandleDeviceChange() {
  if (!hidReady_ || host_.terminating()) return;
  // Taken before the refresh, to tell the first connection apart from a later one.
  const bool wasAlive = devices_.AnyAlive();
  bool found = false;
  bool lost = false;
  int newDevice = -1;
  for (int i = 0; i < devices_.DeviceCount(); ++i) {
    TClassDevice* device = devices_.DeviceAt(i);
    const RefreshResult result = device->Refresh();
    if (result == RefreshResult::CONNECTED) {
      found = true;
      // The first device that connected and is alive becomes the candidate to show.
      if (newDevice < 0 && device->IsAlive()) newDevice = i;
    } else if (result == RefreshResult::LOST) {
      lost = true;
    }
  }
  firmware_.Updater().BootloaderDeviceChange();
  events_.CheckOutRawInputSource();
  if (devices_.AnyAvailable()) {
    // When a device is lost the current one is selected again, or the next one if that fails.
    if (lost && !pages_.SelectDevice(devices_.CurrentDevice, false)) pages_.NextDevice();
    if (found) {
      profiles_.SetTrayState(-1);
      // A new device next to live ones is told the window is not shown when an update runs or when
      // it is not the current device.
      if (wasAlive) {
        TClassDevice* target = devices_.DeviceAt(newDevice >= 0 ? newDevice : devices_.CurrentDevice);
        if (target != nullptr && (FirmwareUpdateRunning() || (newDevice >= 0 && newDevice != devices_.CurrentDevice)))
          target->OnWindowShown(false);
        pages_.RefreshDeviceInfo();
      } else {
        // The first connection selects the new device and shows the window as showAtStart_ asks,
        // only once.
        if (newDevice >= 0) pages_.SelectDevice(newDevice, false);
        ShowConfigWindow(showAtStart_, true);
        showAtStart_ = false;
      }
    }
    events_.SendHeartbeat(-1);
    profiles_.SetWatch(true, true);
  } else {
    profiles_.SetWatch(false, true);
    profiles_.SetTrayState(-1);
    // With no device left, watching stops and the window closes with Tag unchanged, so at 0 it
    // hides.
    FormClose();
  }
  // Pending updates and light sync zones are refreshed only when a device came or went.
  if (!found && !lost) return;
  firmware_.MarkPendingUpdates();
  light_.DevicesChanged();
}

void TForm1::HandleDeviceData(HidDevice& device, std::uint8_t reportId, std::span<const std::uint8_t> data) {
  if (!hidReady_ || host_.terminating()) return;
  events_.HandleDeviceData(device, reportId, data);
}

void TForm1::PostHostAction(std::uint32_t wParam) { PostMessage(MSG_HOST_ACTION, wParam, applicationHandle_); }

// Handled later on the host's queue; the weak flag makes a message that arrives after the window
// is gone do nothing.
void TForm1::PostMessage(std::uint32_t message, std::uint32_t wParam, std::uint64_t lParam) {
  host_.post([this, alive = std::weak_ptr<bool>(alive_), message, wParam, lParam] {
    if (!alive.expired()) HandleMessage(message, wParam, lParam);
  });
}

bool TForm1::HandleMessage(std::uint32_t message, std::uint32_t wParam, std::uint64_t lParam) {
  // The low byte is a profile or action code and the next byte a device index: wParam 0x0203 gives
  // code 3 for device 2; masked to 0–255, so only upper bounds need checking.
  const int low = static_cast<int>(wParam & 0xFF);
  const int deviceIndex = static_cast<int>((wParam >> 8) & 0xFF);
  switch (message) {
    case MSG_CLOSE_REQUEST:
      // Sets Tag 1, so the close quits rather than hides, and a delete request also wipes the
      // configuration in FormDestroy.
      if (lParam != REQUEST_MARKER || (wParam != REQUEST_NORMAL && wParam != REQUEST_DELETE)) return false;
      deleteConfigOnExit_ = wParam == REQUEST_DELETE;
      Tag = 1;
      CloseAfterUpdate();
      return true;
    case MSG_PROFILE_SWITCH: {
      // Only messages stamped with this window's handle are taken.
      if (deviceIndex >= devices_.DeviceCount() || low >= PROFILE_COUNT || lParam != applicationHandle_) return false;
      profiles_.SelectDeviceProfile(low, deviceIndex);
      devices_.DeviceAt(deviceIndex)->ApplySettings(false);
      events_.SendHeartbeat(deviceIndex);
      return true;
    }
    case MSG_SHOW_REQUEST:
      if (lParam != REQUEST_MARKER || wParam != REQUEST_NORMAL || !hidReady_ || !initComplete_) return false;
      ShowConfigWindow(true, false);
      return true;
    case MSG_HOST_ACTION: {
      const auto code = static_cast<std::uint8_t>(low);
      // Refused unless the flag bit is set and the stamp matches; codes 0xF0 through 0xF3 are
      // refused as well.
      if (deviceIndex >= devices_.DeviceCount() || (code & HOST_ACTION_FLAG) == 0 || lParam != applicationHandle_ ||
          (code >= 0xF0 && code <= 0xF3))
        return false;
      events_.HandleHostAction(*devices_.DeviceAt(deviceIndex), code);
      return true;
    }
    case MSG_WINDOW_MOVED:
      if (wParam != REQUEST_NORMAL || lParam != REQUEST_MARKER) return false;
      for (int i = 0; i < devices_.DeviceCount(); ++i) devices_.DeviceAt(i)->OnExternalNotify();
      return true;
    default:
      return false;
  }
}

void TForm1::ModalDialogOpen(bool open) {
  // Clamped at zero so an extra close cannot go negative; profile watching runs only with no
  // dialog open and the interface enabled.
  modalDepth_ += open ? 1 : -1;
  if (modalDepth_ < 0) modalDepth_ = 0;
  profiles_.SetWatch(modalDepth_ == 0 && uiDisableDepth_ == 0, false);
}

void TForm1::SetUiEnabled(bool enabled) {
  if (!enabled) {
    // Nested calls: only the first disable and the last enable take effect, so disable, disable,
    // enable leaves it disabled; an enable at zero is ignored.
    if (uiDisableDepth_++ != 0) return;
  } else {
    if (uiDisableDepth_ == 0 || --uiDisableDepth_ != 0) return;
  }
  if (!enabled) profiles_.SetWatch(false, false);
  platform_.SetWindowBusy(!enabled);
  platform_.SetTrayEventsEnabled(enabled);
  // A hidden window is redrawn whole when it is shown (ShowConfigWindow); the start
  // synchronises the keyboard before that, and two redraws of every control there cost a
  // tenth of the start.
  if (platform_.MainWindowShown()) screen_.RedrawAll();
  if (enabled) profiles_.SetWatch(true, false);
}

bool TForm1::FirmwareUpdateRunning() const { return firmware_.Updater().UpdateRunning(); }
const TClassDevice* TForm1::FirmwareUpdateTarget() const { return firmware_.Updater().Target(); }
bool TForm1::FlashingRuns() const { return firmware_.Updater().Flashing(); }
bool TForm1::MainWindowVisible() const { return platform_.MainWindowShown(); }
void TForm1::ShowErrorMessage(const std::u16string& text) { platform_.ShowPlainMessage(text); }

bool TForm1::KeepProfileChangesMadeHere(int profile, const std::u16string& name) {
  // The profile is shown counting from 1; OK returns true and keeps the changes made here.
  const std::u16string question = u"Profile " + Utf8ToUtf16(std::to_string(profile + 1)) + u" \u201C" + name +
                                  u"\u201D was changed by another program while you changed it here.";
  return platform_.ShowMessageBox("skin_message.ini", question, u"Profile changed elsewhere",
                                  u"OK keeps your changes; CANCEL takes the other program's.") == DIALOG_OK;
}
SkinEnvironment TForm1::PageEnvironment(int x, int y) { return platform_.PageSkinEnvironment(x, y); }

void TForm1::ConfigClick() {
  if (profiles_.TrayConfigEnabled()) ShowConfigWindow(true, false);
}

bool TForm1::OpenAssignmentMenu(TClassDevice& device, TSkin& page, std::string_view control, int key) {
  return keys_.OpenAssignmentMenu(device, page, control, key);
}

}  // namespace r36

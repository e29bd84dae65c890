// The tray icon's state, the profile menu and the automatic profile switch when a linked
// program opens its first window.

#include "app/tray_profiles.h"

#include "app/dialogs/profile_manager_dialog.h"
#include "base/text_helpers.h"
#include "base/utf.h"
#include "device/profile_data.h"
#include "device/profile_store.h"
#include "macro/key_labels.h"
#include "macro/macro_store.h"
#include "macro/macro_transfer.h"
#include "skin/dialog_captions.h"
#include "text/text_ids.h"

namespace r36 {

TrayProfiles::TrayProfiles(ShellPlatform& platform, DeviceTable& devices, MainScreen& screen,
                           const MainWindowSetup& setup, TFormProfileManager* dialog,
                           std::function<void(std::uint32_t wParam)> postProfileSwitch)
    : platform_(platform),
      devices_(devices),
      screen_(screen),
      setup_(setup),
      dialog_(dialog),
      postProfileSwitch_(std::move(postProfileSwitch)) {}

// A positive state means plugged and zero means unplugged; a negative state asks the devices and
// counts as plugged when any is available. The tray is only shown here, never hidden, while an
// unplugged state hides the main window.
void TrayProfiles::SetTrayState(int state) {
  bool plugged = state > 0;
  if (state < 0) {
    plugged = false;
    for (int i = 0; i < devices_.DeviceCount(); ++i)
      if (devices_.DeviceAt(i)->IsAvailable(true)) plugged = true;
  }
  trayPlugged_ = plugged;
  trayConfigEnabled_ = plugged;
  if (plugged) platform_.SetTrayVisible(true);
  platform_.SetTrayIcon(plugged);
  platform_.SetTrayConfigEnabled(plugged);
  if (!plugged) platform_.HideMainWindow();
}

// `remember` stores the user's wish, and a call without it only pauses or resumes. SetWatch(false,
// false) during a dialog stops the watch; SetWatch(true, false) afterwards restarts it only if the
// wish is still on. The platform is told only when the active state changes.
void TrayProfiles::SetWatch(bool on, bool remember) {
  if (remember) watchWanted_ = on;
  const bool active = on && watchWanted_;
  if (active == watchActive_) return;
  watchActive_ = active;
  platform_.SetForegroundWatchActive(active);
  ReportAutoSwitchWanted();
}

// Only alive, available and usable devices count, and only their profiles with switching turned
// on.
bool TrayProfiles::AnyProfileLinked() {
  for (int i = 0; i < devices_.DeviceCount(); ++i) {
    TClassDevice* device = devices_.DeviceAt(i);
    if (!device->IsAlive() || !device->IsAvailable(true) || !device->Usable) continue;
    for (int j = 0; j < PROFILE_COUNT; ++j)
      if (device->AutoSwitchEnabled(j)) return true;
  }
  return false;
}

void TrayProfiles::ReportAutoSwitchWanted() { platform_.SetAutoSwitchWanted(watchWanted_ && AnyProfileLinked()); }

// A profile without a stored name, or with no current device, is shown as the profile text
// followed by its one-based number, so index 2 gives that text and 3.
std::u16string TrayProfiles::ProfileName(int index) {
  TClassDevice* device = devices_.CurrentDeviceObject();
  if (index >= 0 && index < PROFILE_COUNT && device != nullptr) {
    if (const ProfileData* record = device->ProfileRecord(index)) {
      std::u16string name = record->Name();
      if (!name.empty()) return name;
    }
  }
  return GetText(TEXT_PROFILE_86) + Utf8ToUtf16(std::to_string(index + 1));
}

// There is one entry per profile, tagged with its index so the popup's answer is the profile. The
// active one is marked default, and profile 0 is marked when no device is current.
std::vector<PopupItem> TrayProfiles::ProfileMenuItems() {
  TClassDevice* device = devices_.CurrentDeviceObject();
  const int active = device != nullptr ? device->CurrentProfile : 0;
  std::vector<PopupItem> items;
  for (int j = 0; j < PROFILE_COUNT; ++j)
    items.push_back({.Caption = EscapeMenuCaption(ProfileName(j)), .Tag = j, .Default = j == active});
  return items;
}

void TrayProfiles::RefreshProfileMenu() {
  // Before the main screen exists there is no control to write to.
  if (screen_.Skin() == nullptr) return;
  TClassDevice* device = devices_.CurrentDeviceObject();
  screen_.Skin()->SetButtonText(*screen_.Controls().ProfileSelect,
                                ProfileName(device != nullptr ? device->CurrentProfile : 0));
  RefreshAutoSwitchControl();
}

void TrayProfiles::RefreshAutoSwitchControl() {
  ReportAutoSwitchWanted();
  TSkin* main = screen_.Skin();
  if (main == nullptr) return;
  TClassDevice* device = devices_.CurrentDeviceObject();
  const int profile = device != nullptr ? device->CurrentProfile : 0;
  // Switching can be turned on only for a profile that has a program linked; the check mark
  // mirrors the device's setting, not the control's.
  main->SetButtonEnabled(*screen_.Controls().AutoSwitch, device != nullptr && device->HasProgramPath(profile));
  main->SetButtonChecked(*screen_.Controls().AutoSwitch, device != nullptr && device->AutoSwitchEnabled(profile));
}

void TrayProfiles::PopupProfileMenu() {
  const int chosen =
      screen_.PopupAtControl(*screen_.Skin(), *screen_.Controls().ProfileSelect, ProfileMenuItems(), false);
  // A dismissed menu gives -1 and changes nothing.
  if (chosen >= 0) SelectDeviceProfile(chosen, devices_.CurrentDevice);
}

void TrayProfiles::AutoSwitchClicked() {
  if (TClassDevice* device = devices_.CurrentDeviceObject())
    device->SetAutoSwitch(device->CurrentProfile, screen_.Controls().AutoSwitch->Checked);
  RefreshAutoSwitchControl();
}

void TrayProfiles::SelectDeviceProfile(int profile, int device) {
  // When DeviceAt gives no device for the index, the current device is used; a negative profile
  // reselects the device's current one.
  TClassDevice* target = devices_.DeviceAt(device);
  if (target == nullptr) target = devices_.CurrentDeviceObject();
  if (target == nullptr) return;
  target->SelectProfile(profile < 0 ? target->CurrentProfile : profile);
  RefreshProfileMenu();
}

int TrayProfiles::ProfileManager(const SkinRect& rect) {
  if (devices_.CurrentDeviceObject() == nullptr) return -1;
  ReloadProfileBlock();
  // Returns -1 when no device is current, no dialog exists or the dialog is not confirmed; only a
  // confirmed dialog has its edits written back. The block is reloaded first so the dialog starts
  // from the device's records.
  if (dialog_ == nullptr || dialog_->Execute(PROFILE_MANAGER_SKIN, &profileBlock_, rect) != DIALOG_OK) return -1;
  return ApplyProfileBlock();
}

void TrayProfiles::ReloadProfileBlock() {
  TClassDevice* device = devices_.CurrentDeviceObject();
  if (device == nullptr) return;
  // The block is cleared first, so a profile without a record keeps the block's defaults rather
  // than earlier data.
  profileBlock_ = {};
  profileBlock_.SetSelected(device->CurrentProfile);
  for (int j = 0; j < PROFILE_COUNT; ++j)
    if (const ProfileData* record = device->ProfileRecord(j)) profileBlock_.TakeFrom(j, *record);
}

int TrayProfiles::ApplyProfileBlock() {
  TClassDevice* device = devices_.CurrentDeviceObject();
  if (device == nullptr) return -1;
  for (int j = 0; j < PROFILE_COUNT; ++j)
    if (ProfileData* record = device->ProfileRecord(j)) profileBlock_.GiveTo(j, *record);
  RefreshProfileMenu();
  const int selected = profileBlock_.Selected();
  SelectDeviceProfile(selected, devices_.CurrentDevice);
  return selected;
}

void TrayProfiles::OnNewTopLevelWindow(std::u16string_view exePath) {
  // Ignored while the watch is inactive and for paths shorter than two characters.
  if (!watchActive_ || exePath.size() < 2) return;
  for (int i = 0; i < devices_.DeviceCount(); ++i) {
    TClassDevice* device = devices_.DeviceAt(i);
    if (!device->IsAlive() || !device->IsAvailable(true) || !device->Usable) continue;
    for (int j = 0; j < PROFILE_COUNT; ++j) {
      if (!device->AutoSwitchEnabled(j) || device->MatchProgram(j, exePath) < 0) continue;
      // The profile and device go in one word as profile plus 256 times the device index, so
      // profile 3 of device 1 posts 259. Each device posts at most its first matching profile.
      postProfileSwitch_(static_cast<std::uint32_t>(j + 256 * i));
      break;
    }
  }
}

// A profile file the user picks; none when cancelled or when it is a file a device keeps
// for itself, which the user is told.
std::optional<std::filesystem::path> TrayProfiles::ChooseProfileFile(bool save, int profile) {
  TClassDevice* device = devices_.CurrentDeviceObject();
  if (device == nullptr) return std::nullopt;
  // A suggested file name is given only when saving.
  ProfileFileRequest request{save, device->ProfileFileExtension(), device->ProfileFileDescription(),
                             save ? ProfileName(profile) : std::u16string(), setup_.ConfigFolder};
  auto path = platform_.ChooseProfileFile(request);
  if (!path) return std::nullopt;
  // A path that any device reports as not free is refused, so a device's own files are turned away
  // for export and import alike.
  for (int i = 0; i < devices_.DeviceCount(); ++i) {
    if (devices_.DeviceAt(i)->IsPathFree(*path)) continue;
    screen_.ShowFailure(GetText(save ? TEXT_EXPORT : TEXT_IMPORT),
                        Utf8ToUtf16(path->string() + " is one of the program's own files"));
    return std::nullopt;
  }
  return path;
}

void TrayProfiles::ExportProfile(int profile) {
  const auto path = ChooseProfileFile(true, profile);
  if (!path) return;
  if (Status exported = devices_.CurrentDeviceObject()->ImportExportProfile(false, profile, *path); !exported)
    screen_.ShowFailure(GetText(TEXT_EXPORT), Utf8ToUtf16(exported.ErrorText()));
}

// A profile from elsewhere may start programs or type texts with its keys, whatever their
// names say: the user sees which before it is taken. False when the user declines.
bool TrayProfiles::AcceptHostActions(const std::filesystem::path& path) {
  const auto file = ReadProfileFile(path);
  if (!file) return true;  // the import says what is wrong with it
  const std::vector<std::u16string> lines = HostActionLines(file.Value());
  // With no host actions there is nothing to confirm.
  if (lines.empty()) return true;
  std::u16string message = u"Keys of this profile start programs or type texts:";
  for (const std::u16string& line : lines) message += u"\n" + line;
  return platform_.ShowMessageBox("skin_message.ini", message, GetText(TEXT_IMPORT),
                                  u"OK takes the profile; CANCEL leaves it.") == DIALOG_OK;
}

bool TrayProfiles::ImportProfile(int profile) {
  const auto path = ChooseProfileFile(false, profile);
  if (!path || !AcceptHostActions(*path)) return false;
  TClassDevice* device = devices_.CurrentDeviceObject();
  if (Status imported = device->ImportExportProfile(true, profile, *path); !imported) {
    screen_.ShowFailure(GetText(TEXT_IMPORT), Utf8ToUtf16(imported.ErrorText()));
    return false;
  }
  MacroStore store;
  Status merged;
  // Key records are walked from 0 until the device has none for the next index. Only macro keys
  // are merged into the store, and each is written back whether or not its merge worked.
  for (int key = 0;; ++key) {
    std::optional<KeyAssignmentRecord> record = device->KeyRecord(key, profile);
    if (!record) break;
    if (record->Function().Kind() != KIND_MACRO) continue;
    // When several merges fail, the last failure is the one shown.
    if (Status status = MergeProfileMacro(*record, store, setup_.ConfigFolder); !status) merged = status;
    device->SetKeyRecord(key, profile, *record);
  }
  // The profile is taken all the same: its keys carry their macros themselves.
  if (!merged) screen_.ShowFailure(GetText(TEXT_IMPORT), Utf8ToUtf16(merged.ErrorText()));
  // The current profile is selected again after the import, and the refresh shows the new names.
  device->SelectProfile(device->CurrentProfile);
  RefreshProfileMenu();
  return true;
}

}  // namespace r36

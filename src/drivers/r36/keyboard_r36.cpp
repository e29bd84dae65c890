/*
 * Implements identification, profile selection and the key-record accessors of the R36 Plus device
 * class. The constructor wires two one-shot timers to WriteHeader and RereadDevice and lets the
 * window settle conflicts between a profile in memory and its file. It then loads the active
 * profile into ActiveProfile, SavedProfile and CurrentProfile. The accessors take a negative
 * profile for the current one, through ProfileIndex, and refuse buttons outside
 * 0..MACRO_BUTTON_COUNT-1.
 */
#include "drivers/r36/keyboard_r36.h"

#include "device/default_assignments.h"
#include "device/usb_ids.h"
#include "drivers/r36/r36_collections.h"
#include "macro/stored_file_names.h"
#include "text/text_ids.h"

namespace r36 {

TClassDeviceR36::TClassDeviceR36(Host& host, HidController& controller, MainWindowServices& window,
                                 const std::filesystem::path& configFolder)
    : TClassDevice(host, controller, window, R36_VID, R36_PID),
      profiles_(configFolder),
      headerTimer_(host, HEADER_WRITE_DELAY_MS),
      rereadTimer_(host, REREAD_DELAY_MS) {
  // The keyboard's own timers; each disables itself before it runs.
  headerTimer_.SetOnTimer([this] {
    // Disabling first makes the timer one-shot, and a restart made during the call is not undone
    // afterwards.
    headerTimer_.SetEnabled(false);
    WriteHeader();
  });
  rereadTimer_.SetOnTimer([this] {
    rereadTimer_.SetEnabled(false);
    RereadDevice();
  });
  // The window's yes keeps the copy in memory; no takes the file's.
  profiles_.ResolveConflict = [this](int profile) {
    return window_.KeepProfileChangesMadeHere(profile, profiles_.Profiles[static_cast<std::size_t>(profile)].Name())
               ? ProfileStore::ConflictChoice::KEEP_THIS_COPY
               : ProfileStore::ConflictChoice::TAKE_FILE;
  };
  profiles_.LoadActiveProfile();
  // All three start equal, so nothing looks changed or unsaved until a selection.
  ActiveProfile = SavedProfile = CurrentProfile = profiles_.ActiveProfile;
}

TClassDeviceR36::~TClassDeviceR36() { DestroyPages(); }

bool TClassDeviceR36::IsMyDevice(HidDevice& device) {
  if (!device.PluggedIn()) return false;
  const HidAttributes attributes = device.Attributes();
  // The ids alone are not enough: the device must also show the R36 collection, so other
  // interfaces under the same ids are passed over.
  return IsSupportedId(attributes.VendorId, attributes.ProductId) && HasR36Collection(CollectionCapsOf(device));
}

void TClassDeviceR36::OnProfileSelected(int) {
  RefreshPage(-1);
  // SuppressWrite lets ReloadSettings reselect a profile without sending the header.
  if (!SuppressWrite) WriteHeader();
}

void TClassDeviceR36::OnWindowShown(bool) {
  // Demo mode proceeds without a keyboard.
  if (!IsAlive() && !DemoMode) return;
  SelectProfile(ActiveProfile);
  SendCommand(SYNC, 0);
}

void TClassDeviceR36::ReloadSettings(bool keep) {
  if (!keep) {
    // Reloads all five profiles from disk and reselects without writing the header;
    // SyncAfterHeaderWrite then runs in both cases, quiet when keep is true.
    LoadProfilesAndReportRepairs(-1);
    SuppressWrite = true;
    SelectProfile(ActiveProfile);
    SuppressWrite = false;
  }
  SyncAfterHeaderWrite(keep);
}

Status TClassDeviceR36::ApplySettings(bool confirm) {
  // Confirming makes the current profile the saved one before writing. WriteAll saves the active
  // profile and writes only the changed images.
  if (confirm) SavedProfile = CurrentProfile;
  return WriteAll(true, false);
}

void TClassDeviceR36::SetGMode(bool locked) {
  ProfileData* profile = profiles_.Profile(CurrentProfile);
  profile->SetGMode(locked);
  WriteHeader();
}

bool TClassDeviceR36::IsPathFree(const std::filesystem::path& path) {
  return !StoredFileAt(profiles_.ConfigFolder(), path);
}

Status TClassDeviceR36::ImportExportProfile(bool import, int profile, const std::filesystem::path& path) {
  const int index = ProfileIndex(profile);
  if (!import) return profiles_.ExportProfile(index, path);
  // Only an import refreshes the labels, since an export leaves the profile in memory unchanged.
  if (Status imported = profiles_.ImportProfile(index, path); !imported) return imported;
  RefreshPage(-1);
  return {};
}

std::optional<KeyAssignmentRecord> TClassDeviceR36::KeyRecord(int button, int profile) {
  const ProfileData* data = profiles_.Profile(ProfileIndex(profile));
  // A null profile or an out-of-range button gives no record.
  if (data == nullptr || button < 0 || button >= MACRO_BUTTON_COUNT) return std::nullopt;
  return data->KeyRecord(button);
}

bool TClassDeviceR36::SetKeyRecord(int button, int profile, const KeyAssignmentRecord& record) {
  ProfileData* data = profiles_.Profile(ProfileIndex(profile));
  if (data == nullptr || button < 0 || button >= MACRO_BUTTON_COUNT) return false;
  data->SetKeyRecord(button, record);
  return true;
}

std::optional<ButtonTextSpan> TClassDeviceR36::LaunchPath(int button, int* buttonOut, int profile) {
  ProfileData* data = profiles_.Profile(ProfileIndex(profile));
  if (data == nullptr || button < 0 || button >= MACRO_BUTTON_COUNT) return std::nullopt;
  // buttonOut is optional and is written only on success.
  if (buttonOut != nullptr) *buttonOut = button;
  return data->LaunchPathBytes(button);
}

std::optional<ButtonTextSpan> TClassDeviceR36::SendText(int button, int* buttonOut, int profile) {
  ProfileData* data = profiles_.Profile(ProfileIndex(profile));
  if (data == nullptr || button < 0 || button >= MACRO_BUTTON_COUNT) return std::nullopt;
  if (buttonOut != nullptr) *buttonOut = button;
  return data->SendTextBytes(button);
}

ProfileData* TClassDeviceR36::ProfileRecord(int profile) { return profiles_.Profile(ProfileIndex(profile)); }

std::span<const PageTabEntry> TClassDeviceR36::PageTable() {
  static constexpr PageTabEntry PAGES[] = {{TEXT_ASSIGNMENT, TEXT_ASSIGNMENT}};
  return PAGES;
}

void TClassDeviceR36::DeleteSettingsFiles() { profiles_.DeleteSettingsFiles(); }

bool TClassDeviceR36::AutoSwitchEnabled(int profile) { return profiles_.AutoSwitchEnabled(profile); }

void TClassDeviceR36::SetAutoSwitch(int profile, bool enabled) { profiles_.SetAutoSwitch(profile, enabled); }

}  // namespace r36

// Keeping the R36's memory and the profiles in step: reading the keyboard back, adopting
// what it holds, writing profiles to it, and the reports it sends by itself.

#include <algorithm>
#include <string>
#include <vector>

#include "assign/assignment_menu.h"
#include "base/timer.h"
#include "base/utf.h"
#include "device/default_assignments.h"
#include "device/key_image.h"
#include "drivers/r36/keyboard_r36.h"
#include "macro/macro_store.h"
#include "macro/macro_transfer.h"

namespace r36 {

namespace {

// Busy is only set inside a transaction, which ends within its reply time-out.
constexpr std::uint32_t IDLE_WAIT_LIMIT_MS = 2 * REPLY_TIMEOUT_MS;

// A UI lock held for the duration of a scope.
class UiDisabled {
 public:
  explicit UiDisabled(MainWindowServices& window, bool active = true) : window_(window), active_(active) {
    if (active_) window_.SetUiEnabled(false);
  }
  ~UiDisabled() {
    if (active_) window_.SetUiEnabled(true);
  }
  UiDisabled(const UiDisabled&) = delete;
  UiDisabled& operator=(const UiDisabled&) = delete;

 private:
  MainWindowServices& window_;
  bool active_;
};

// What a write reached, for the user: a line for the keyboard refusing or leaving, and a
// line listing the files that could not be written ("; " between them), each named by its
// own message.
Status WriteOutcome(bool keyboardFailed, const Status& activeSaved, const Status& profilesSaved) {
  std::string files;
  for (const Status* saved : {&activeSaved, &profilesSaved})
    if (!saved->Ok()) files += (files.empty() ? "Not saved: " : "; ") + saved->ErrorText();
  std::string message = keyboardFailed ? "The keyboard could not be written and keeps its old keys." : "";
  if (!message.empty() && !files.empty()) message += "\n";
  message += files;
  if (message.empty()) return {};
  return Error{message};
}

}  // namespace

void TClassDeviceR36::LoadProfilesAndReportRepairs(int index) {
  profiles_.LoadProfiles(index);
  if (const std::string repairs = profiles_.TakeRepairs(); !repairs.empty())
    window_.ShowErrorMessage(Utf8ToUtf16(repairs));
}

void TClassDeviceR36::LoadActiveProfileAndPrimeMirror() {
  LoadProfilesAndReportRepairs(ActiveProfile);
  const ProfileData* active = profiles_.Profile(ActiveProfile);
  std::ranges::copy(active->SettingsBytes(), mirror_.Header.begin());
  std::ranges::copy(active->KeyImageBytes(), mirror_.Images.begin());
}

void TClassDeviceR36::OnConnected() {
  writeDepth_ = 0;
  knownImages_.reset();
  headerDirty_ = headerWritten_ = false;
  LoadActiveProfileAndPrimeMirror();
  const TransactionLock lock(*this);
  if (lock && Usable && SendCommand(SYNC, 0)) {
    if (SendCommand(BEGIN_READ, 0) && ReadDevice() && !AdoptDeviceData()) WriteAll(false, false);
  }
  Initialised = true;
}

bool TClassDeviceR36::ReadMemory(std::uint16_t address, std::size_t length) {
  // A READ sends no data; its length byte says how much is wanted. The request's data
  // bytes stay zero, so a zero block of that length gives the same report.
  static constexpr std::array<std::uint8_t, R36_MAX_CHUNK> NO_DATA_BLOCK{};
  for (std::size_t done = 0; done < length;) {
    const std::size_t chunk = std::min(R36_MAX_CHUNK, length - done);
    if (!SendCommand(READ, static_cast<std::uint16_t>(address + done), std::span(NO_DATA_BLOCK).first(chunk)))
      return false;
    done += chunk;
  }
  return true;
}

bool TClassDeviceR36::ReadDevice() {
  LoadActiveProfileAndPrimeMirror();
  if (!Usable || !SendCommand(SYNC, 0)) return false;
  std::array<std::uint8_t, SETTINGS_HEADER_SIZE> header{};
  if (GetFeatureReport(R36_HEADER_FEATURE_ID, header))
    mirror_.Header = header;
  else if (!ReadMemory(0, SETTINGS_HEADER_SIZE))
    return false;
  return ReadMemory(R36_KEY_IMAGES_ADDRESS, KEY_IMAGES_SIZE);
}

bool TClassDeviceR36::AdoptDeviceData() {
  if (!Usable) return false;
  if (!SettingsHeaderChecksumValid(mirror_.Header)) return false;
  for (int b = 0; b < MACRO_BUTTON_COUNT; ++b) {
    KeyImage image;
    std::copy_n(mirror_.Images.begin() + b * KEY_IMAGE_SIZE, KEY_IMAGE_SIZE, image.begin());
    if (!KeyImageChecksumValid(image)) return false;
  }
  ProfileData* active = profiles_.Profile(ActiveProfile);
  std::ranges::copy(mirror_.Header, active->SettingsBytes().begin());

  bool nothingRepaired = true;
  MacroStore macros;
  for (int b = 0; b < MACRO_BUTTON_COUNT; ++b) {
    const auto offset = static_cast<std::size_t>(b) * KEY_IMAGE_SIZE;
    const auto image = std::span(mirror_.Images).subspan(offset, KEY_IMAGE_SIZE);
    // A key the keyboard still holds as last seen was not changed there; the profile's own
    // key may be newer (assigned by another program, not yet written to the keyboard).
    if (knownImages_ && std::ranges::equal(image, std::span(*knownImages_).subspan(offset, KEY_IMAGE_SIZE))) continue;
    std::ranges::copy(image, active->KeyImageBytes().begin() + static_cast<std::ptrdiff_t>(offset));
    FunctionEntry block = FunctionFromKeyImage(active->ButtonImage(b));
    if (IdentifyFunction(block.View())) nothingRepaired = false;
    KeyAssignmentRecord record = active->KeyRecord(b);
    if (record.FunctionCopy() == block) continue;
    record.SetFunction(block);
    if (block.View().Kind() == KIND_MACRO) TakeOverDeviceMacro(record, macros, profiles_.ConfigFolder());
    active->SetKeyRecord(b, record);
  }
  knownImages_ = mirror_.Images;
  active->SealChecksum();
  profiles_.SaveProfiles(ActiveProfile);
  return nothingRepaired;
}

bool TClassDeviceR36::WriteImage(int button, const ProfileData& profile) {
  const KeyImage image = profile.ButtonImage(button);
  const auto address = static_cast<std::uint16_t>(R36_KEY_IMAGES_ADDRESS + button * KEY_IMAGE_SIZE);
  for (std::size_t done = 0; done < KEY_IMAGE_SIZE;) {
    const std::size_t chunk = std::min(R36_MAX_CHUNK, KEY_IMAGE_SIZE - done);
    if (!SendCommand(WRITE, static_cast<std::uint16_t>(address + done), std::span(image).subspan(done, chunk)))
      return false;
    done += chunk;
  }
  return true;
}

// Writes the profile's key images that differ from what the keyboard holds (all of them
// when forced) and its settings; true when the whole write reached the keyboard.
bool TClassDeviceR36::WriteKeyboard(const ProfileData& current, bool force) {
  if (!SendCommand(BEGIN_WRITE, 0)) return false;
  bool written = true;
  for (int b = 0; b < MACRO_BUTTON_COUNT; ++b) {
    const auto offset = static_cast<std::size_t>(b) * KEY_IMAGE_SIZE;
    const auto image = current.KeyImageBytes().subspan(offset, KEY_IMAGE_SIZE);
    if (!force && std::ranges::equal(image, std::span(mirror_.Images).subspan(offset, KEY_IMAGE_SIZE))) continue;
    if (!WriteImage(b, current)) {
      written = false;
      break;
    }
    // Only what reached the keyboard counts as its content; an image whose write failed
    // stays different from the mirror and is written again next time.
    std::ranges::copy(image, mirror_.Images.begin() + static_cast<std::ptrdiff_t>(offset));
  }
  written = SendCommand(END_WRITE, 0) && written;
  std::ranges::copy(current.SettingsBytes(), mirror_.Header.begin());
  if (knownImages_) knownImages_ = mirror_.Images;
  return written;
}

Status TClassDeviceR36::WriteAll(bool saveActive, bool force) {
  // Without the lock the keyboard is left alone; the profiles are still saved.
  const bool keyboardThere = Usable && IsAlive();
  bool keyboardWritten = false;
  Status activeSaved;
  const TransactionLock lock(*this);
  if (lock && writeDepth_ == 0) SendCommand(SYNC, 0);
  ++writeDepth_;
  headerTimer_.SetEnabled(false);
  rereadTimer_.SetEnabled(false);
  {
    UiDisabled disabled(window_);
    // What another program stored meanwhile is taken in before the keyboard is written.
    if (!profiles_.TakeInChangedFiles(true).empty()) RefreshPage(-1);
    // The active profile is the one whose keys the keyboard holds: it changes only when
    // the keyboard is written. Otherwise the next connection would read the keyboard's
    // keys into a profile they did not come from.
    if (saveActive && lock && Usable && (IsAlive() || DemoMode)) {
      ActiveProfile = CurrentProfile;
      activeSaved = profiles_.SaveActiveProfile(ActiveProfile);
    }
    profiles_.RebuildImagesAndChecksums();
    if (lock && Usable) keyboardWritten = WriteKeyboard(*profiles_.Profile(CurrentProfile), force);
    if (--writeDepth_ == 0 && lock) SendCommand(SYNC, 0);
    const Status profilesSaved = profiles_.SaveProfiles(-1);
    headerWritten_ = headerDirty_ = false;
    return WriteOutcome(keyboardThere && !keyboardWritten, activeSaved, profilesSaved);
  }
}

void TClassDeviceR36::WriteHeader() {
  if (!Usable) return;
  if (window_.FirmwareUpdateRunning()) {
    RestartTimer(&headerTimer_, true);
    return;
  }
  headerDirty_ = true;
  if (Busy) {
    RestartTimer(&headerTimer_, true);
    return;
  }
  const TransactionLock lock(*this);
  if (!lock) return;
  if (SendCommand(BEGIN_SETTINGS, 0) && headerDirty_) {
    headerDirty_ = false;
    SendCommand(WRITE_SETTINGS, 0, profiles_.Profile(CurrentProfile)->SettingsBytes());
  }
  static constexpr std::array<std::uint8_t, 2> END{};
  SendCommand(END_SETTINGS, 0, END);
  headerWritten_ = true;
}

bool TClassDeviceR36::WaitUntilIdle() {
  return WaitWhileAlive([this] { return !Busy; }, IDLE_WAIT_LIMIT_MS);
}

void TClassDeviceR36::SyncAfterHeaderWrite(bool quiet) {
  if (!Usable) return;
  if (window_.FirmwareUpdateRunning()) {
    RestartTimer(&headerTimer_, true);
    return;
  }
  if (!headerWritten_) return;
  {
    UiDisabled disabled(window_, !quiet);
    const TransactionLock lock(*this);
    if (lock && WaitUntilIdle() && SendCommand(BEGIN_READ, 0) && !quiet && ReadDevice() && !AdoptDeviceData())
      WriteAll(false, false);
  }
  headerDirty_ = false;
}

void TClassDeviceR36::RereadDevice() {
  if (!Usable) return;
  if (Busy || window_.FirmwareUpdateRunning()) {
    RestartTimer(&rereadTimer_, true);
    return;
  }
  if (const TransactionLock lock(*this); lock) {
    TakeInActiveProfile();
    if (ReadDevice() && !AdoptDeviceData()) WriteAll(false, false);
    otherProcessWrote_ = false;
  }
  RefreshPage(-1);
}

void TClassDeviceR36::TakeInActiveProfile() {
  if (!profiles_.LoadActiveProfile() || profiles_.ActiveProfile == ActiveProfile) {
    profiles_.ActiveProfile = ActiveProfile;
    return;
  }
  ActiveProfile = profiles_.ActiveProfile;
  // The keyboard was given another profile: all its keys are that profile's.
  knownImages_.reset();
}

void TClassDeviceR36::OnStoredFilesChanged() {
  const int active = ActiveProfile;
  TakeInActiveProfile();
  const bool taken = !profiles_.TakeInChangedFiles(false).empty();
  if (ActiveProfile != active) RestartTimer(&rereadTimer_, true);
  if (taken || ActiveProfile != active) RefreshPage(-1);
}

void TClassDeviceR36::RestoreDefaults() {
  {
    UiDisabled disabled(window_);
    profiles_.ResetProfile(CurrentProfile);
    profiles_.SaveProfiles(CurrentProfile);
    const TransactionLock transactions(*this);
    if (transactions && WaitUntilIdle() && SendCommand(FACTORY_RESET, 0) && ReadDevice() && !AdoptDeviceData())
      WriteAll(false, false);
  }
  RefreshPage(-1);
}

void TClassDeviceR36::TakeSettingsReport(std::span<const std::uint8_t> data) {
  if (writeDepth_ != 0 || otherProcessWrote_) return;
  if (CurrentProfile != ActiveProfile && !window_.MainWindowVisible()) return;
  profiles_.Profile(CurrentProfile)->SetSettingsBytes(data.subspan<1, SETTINGS_BYTE_COUNT>());
  RefreshPage(-1);
}

void TClassDeviceR36::TakeReadReply(std::span<const std::uint8_t> data) {
  const std::size_t address = data[1] | (data[2] << 8);
  const std::size_t length = std::min<std::size_t>(data[3], R36_MAX_CHUNK);
  const auto payload = data.subspan(4, length);
  if (address + length <= SETTINGS_HEADER_SIZE) {
    std::ranges::copy(payload, mirror_.Header.begin() + static_cast<std::ptrdiff_t>(address));
  } else if (address >= R36_KEY_IMAGES_ADDRESS && address + length <= R36_MEMORY_END) {
    std::ranges::copy(payload, mirror_.Images.begin() + static_cast<std::ptrdiff_t>(address - R36_KEY_IMAGES_ADDRESS));
  }
}

bool TClassDeviceR36::OnInputReport(std::uint8_t reportId, std::span<const std::uint8_t> data) {
  if (reportId != R36_COMMAND_REPORT_ID || data.size() != R36_REPORT_DATA_SIZE) return false;
  if (!Usable) return true;
  if (data[0] != R36_REPORT_HOST_ACTION && data[0] != R36_REPORT_DATA_CHANGED && ForeignTransactionRunning()) {
    // Another process's replies: what it wrote is read back once it is done.
    otherProcessWrote_ = true;
    RestartTimer(&rereadTimer_, true);
    return true;
  }
  switch (data[0]) {
    case SYNC:
      TakeSettingsReport(data);
      break;
    case READ:
      TakeReadReply(data);
      break;
    case R36_REPORT_HOST_ACTION: {
      const int index = window_.DeviceIndex(this);
      window_.PostHostAction(static_cast<std::uint32_t>(data[1] + 256 * std::max(index, 0)));
      break;
    }
    case R36_REPORT_DATA_CHANGED:
      RestartTimer(&rereadTimer_, true);
      break;
    default:
      break;
  }
  return true;
}

}  // namespace r36

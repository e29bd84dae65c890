/*
 * Supplies the default behaviour of a device's virtual operations, along with profile and page
 * selection and presence checks. Most defaults do nothing, answer false, 0 or nullopt, or pass an
 * index through, so a derived class overrides only what it supports. SelectProfile and ShowPage
 * first pass the index through the Filter hooks and only then call the matching On hooks.
 * MatchProgram compares a profile's linked program by case-folded text first and then by file
 * identity. IsAvailable combines connection, demo mode and the main window's firmware update
 * state.
 */
#include "device/class_device.h"

#include <filesystem>
#include <system_error>

#include "base/same_file.h"
#include "base/utf.h"
#include "text/text_ids.h"

namespace r36 {

namespace {

// Tab label and caption text ids of the three pages a device has unless it says otherwise.
constexpr std::array<PageTabEntry, 3> BASE_PAGE_TABLE = {
    {{TEXT_PERFORMANCE, TEXT_PERFORMANCE}, {TEXT_BACKLIGHT, TEXT_BACKLIGHT}, {TEXT_ASSIGNMENT, TEXT_ASSIGNMENT}}};

// Folds the capital letters of Basic Latin, Latin-1, Greek and Cyrillic to lower case;
// other units stay as they are.
char16_t FoldCase(char16_t unit) {
  // Example: u'Q' (0x51) becomes 0x71, u'q'.
  if (unit >= u'A' && unit <= u'Z') return static_cast<char16_t>(unit + 0x20);
  // Skips 0x00D7, which is not a capital letter.
  if (unit >= 0x00C0 && unit <= 0x00DE && unit != 0x00D7) return static_cast<char16_t>(unit + 0x20);
  // Skips 0x03A2, which is not a capital letter.
  if (unit >= 0x0391 && unit <= 0x03AB && unit != 0x03A2) return static_cast<char16_t>(unit + 0x20);
  if (unit >= 0x0410 && unit <= 0x042F) return static_cast<char16_t>(unit + 0x20);
  // The Cyrillic capitals below 0x0410 have their lower case 0x50 higher, so 0x0401 becomes
  // 0x0451.
  if (unit >= 0x0400 && unit <= 0x040F) return static_cast<char16_t>(unit + 0x50);
  return unit;
}

// Compares unit by unit after folding, so strings of different lengths never match, even when they
// fold to the same text.
bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

}  // namespace

// LastIoTick starts at the current tick, so the first transfer waits out the pacing time counted
// from construction.
TClassDevice::TClassDevice(Host& host, HidController& controller, MainWindowServices& window, std::uint16_t vendorId,
                           std::uint16_t productId)
    : LastIoTick(host.tickMs()),
      VendorId(vendorId),
      ProductId(productId),
      Ids(BuildDeviceIds({vendorId, productId})),
      host_(host),
      controller_(controller),
      window_(window) {}

// The HID device is not checked in here: the controller owns it.
TClassDevice::~TClassDevice() {
  // Pages are released while the object is still a TClassDevice, before its fields go away.
  DestroyPages();
  FirmwareLines.clear();
}

// --- Virtual operations: the behaviour of a device that adds nothing -------------------

void TClassDevice::OnDisconnected() {}
void TClassDevice::OnConnected() {}
bool TClassDevice::OnInputReport(std::uint8_t, std::span<const std::uint8_t>) { return false; }

void TClassDevice::LoadBuiltInFirmware() {
  // -1 and a null image mean that the device has no built-in firmware.
  BuiltInFirmwareVersion = -1;
  BuiltInFirmwareName.clear();
  BuiltInFirmwareImage = nullptr;
  BuiltInFirmwareSize = 0;
}

std::uint8_t TClassDevice::BootEnterReportId() { return 0; }
std::uint8_t TClassDevice::BootPacketReportId() { return 0; }
std::uint8_t TClassDevice::TickReportId() { return 0; }
bool TClassDevice::IsMyDevice(HidDevice&) { return false; }
int TClassDevice::FilterProfileIndex(int index) { return index; }
void TClassDevice::OnProfileSelected(int) {}
int TClassDevice::FilterPageIndex(int index) { return index; }
void TClassDevice::OnPageShown(int) {}

void TClassDevice::OnWindowShown(bool) {
  // Reapplies ActiveProfile through SelectProfile, so the filter and OnProfileSelected run again.
  // Nothing happens for a device that is absent and not in demo mode.
  if (IsAlive() || DemoMode) SelectProfile(ActiveProfile);
}

void TClassDevice::ReloadSettings(bool) {}

Status TClassDevice::ApplySettings(bool confirm) {
  // With confirm, the current profile becomes the saved one. The base always reports success.
  if (confirm) SavedProfile = CurrentProfile;
  return {};
}

void TClassDevice::RestoreDefaults() {}
bool TClassDevice::IsPathFree(const std::filesystem::path&) { return true; }
Status TClassDevice::ImportExportProfile(bool, int, const std::filesystem::path&) {
  return Error{"this device keeps no profile files"};
}
std::optional<KeyAssignmentRecord> TClassDevice::KeyRecord(int, int) { return std::nullopt; }
bool TClassDevice::SetKeyRecord(int, int, const KeyAssignmentRecord&) { return false; }

std::optional<ButtonTextSpan> TClassDevice::LaunchPath(int, int* buttonOut, int) {
  // The out-parameter is optional and is set to -1 only when a pointer is given.
  if (buttonOut != nullptr) *buttonOut = -1;
  return std::nullopt;
}

std::optional<ButtonTextSpan> TClassDevice::SendText(int, int* buttonOut, int) {
  if (buttonOut != nullptr) *buttonOut = -1;
  return std::nullopt;
}

ProfileData* TClassDevice::ProfileRecord(int) { return nullptr; }
std::span<const PageTabEntry> TClassDevice::PageTable() { return BASE_PAGE_TABLE; }

int TClassDevice::MatchProgram(int profile, std::u16string_view programPath) {
  // Checks first that the profile's path names an existing file.
  if (!HasProgramPath(profile)) return -1;
  const ProfileData* record = ProfileRecord(profile);
  if (record == nullptr) return -1;
  const std::u16string linked = record->ProgramPath();
  // A program chooser offers symbolic links (/usr/bin/firefox-esr), while a window's
  // program is known by the file that runs.
  if (!EqualIgnoringCase(linked, programPath) && !IsSameFile(Utf16ToUtf8(linked), Utf16ToUtf8(programPath))) return -1;
  // On a match the answer is SavedProfile, not the profile that was passed in.
  return SavedProfile;
}

bool TClassDevice::HasProgramPath(int profile) {
  const ProfileData* record = ProfileRecord(profile);
  if (record == nullptr) return false;
  const std::u16string path = record->ProgramPath();
  if (path.empty()) return false;
  std::error_code error;
  // The error_code overload turns an unreadable path into false instead of throwing.
  return std::filesystem::exists(std::filesystem::path(Utf16ToUtf8(path)), error);
}

int TClassDevice::CreatePages(const std::filesystem::path&, int, int) {
  // Existing pages are released and ShownPage returns to 0 before the base reports 1.
  DestroyPages();
  ShownPage = 0;
  return 1;
}

void TClassDevice::SetPageFont(const std::u16string& fontName, std::uint8_t charset) {
  const std::string face = Utf16ToUtf8(fontName);
  for (TSkin* page : Pages)
    if (page != nullptr) page->SetSkinFont(face, charset, true);
}

void TClassDevice::ApplyLanguage() {}
void TClassDevice::OnExternalNotify() {}
void TClassDevice::ApplyLightSyncFrame(const LightSyncSettings*, int, int) {}
void TClassDevice::Slot32() {}
bool TClassDevice::SupportsLightSync() { return true; }
bool TClassDevice::IsMouse() { return true; }
bool TClassDevice::HasDpi() { return true; }
bool TClassDevice::HasReportRate() { return true; }
bool TClassDevice::HasShift() { return false; }
bool TClassDevice::HasWheelMode() { return false; }
std::u16string TClassDevice::FirmwareFileCaption() { return u"Hex file"; }

bool TClassDevice::IsSupportedId(std::uint16_t vendorId, std::uint16_t productId) {
  // Uses only the keyboard ids in Ids. Bootloader ids are checked separately by
  // IsBootloaderOfVariant.
  return Ids.HasKeyboard({vendorId, productId});
}

bool TClassDevice::WantsRawInput() { return false; }
std::uint8_t TClassDevice::RawInputReportId() { return 0; }

// --- Profiles and pages ------------------------------------------------------------------

int TClassDevice::SelectProfile(int index) {
  index = FilterProfileIndex(index);
  // An index outside 0..PROFILE_COUNT-1 is still returned, but CurrentProfile stays as it was and
  // no hook runs.
  if (index >= 0 && index < PROFILE_COUNT) {
    CurrentProfile = index;
    OnProfileSelected(index);
  }
  return index;
}

void TClassDevice::ShowPage(int index) {
  index = FilterPageIndex(index);
  if (index < 0) return;
  // RequestedPage keeps the filtered index even when that page does not exist. ShownPage changes
  // only for a created page below DEVICE_PAGE_COUNT.
  RequestedPage = index;
  if (index >= DEVICE_PAGE_COUNT || Pages[static_cast<std::size_t>(index)] == nullptr) return;
  ShownPage = index;
  OnPageShown(index);
}

void TClassDevice::DestroyPages() { Pages.Clear(); }

int TClassDevice::PageTabId(int index) {
  const std::span<const PageTabEntry> table = PageTable();
  // Out-of-range indexes answer -1. With the base table of three pages, index 3 gives -1.
  if (index < 0 || static_cast<std::size_t>(index) >= table.size()) return -1;
  return table[static_cast<std::size_t>(index)].TabTextId;
}

int TClassDevice::PageCaptionId(int index) {
  const std::span<const PageTabEntry> table = PageTable();
  if (index < 0 || static_cast<std::size_t>(index) >= table.size()) return -1;
  return table[static_cast<std::size_t>(index)].CaptionTextId;
}

// --- Presence ----------------------------------------------------------------------------

bool TClassDevice::IsAlive() const { return IsHidAlive(Device); }

bool TClassDevice::IsAvailable(bool requireInitialised) const {
  const bool updateRunning = window_.FirmwareUpdateRunning();
  const bool underUpdate = updateRunning && window_.FirmwareUpdateTarget() == this;
  // A device that is absent passes only while it is the target of a running firmware update, or
  // while in demo mode.
  if (!underUpdate && !DemoMode && !IsAlive()) return false;
  // While any firmware update runs, Initialised is not required, even for another device.
  if (requireInitialised && !updateRunning) return Initialised;
  return true;
}

bool TClassDevice::UnderFlashing() const { return window_.FirmwareUpdateTarget() == this && window_.FlashingRuns(); }

}  // namespace r36

#pragma once
// The R36 Plus keyboard: identification, its command protocol over report 9, and keeping
// the keyboard's stored data (settings header and the four key images) in step with the
// five profiles the program keeps.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "base/timer.h"
#include "device/class_device.h"
#include "device/profile_store.h"
#include "device/settings_header.h"
#include "drivers/r36/r36_protocol.h"
#include "skin/key_names.h"

namespace r36 {

inline constexpr std::uint32_t HEADER_WRITE_DELAY_MS = 100;
inline constexpr std::uint32_t REREAD_DELAY_MS = 200;

// The last known content of the keyboard's memory: header and the four key images.
struct DeviceMirror {
  std::array<std::uint8_t, SETTINGS_HEADER_SIZE> Header{};
  std::array<std::uint8_t, KEY_IMAGES_SIZE> Images{};
};

class TClassDeviceR36 : public TClassDevice {
 public:
  TClassDeviceR36(Host& host, HidController& controller, MainWindowServices& window,
                  const std::filesystem::path& configFolder);
  ~TClassDeviceR36() override;

  bool SuppressWrite = false;

  // The profiles on disk and in memory.
  ProfileStore& Profiles() { return profiles_; }
  const struct DeviceMirror& Mirror() const { return mirror_; }

  bool ReadDevice();
  // True when nothing needed repair.
  bool AdoptDeviceData();
  // Writes the current profile's changed key images (all four when forced) and saves the
  // profiles; the error says whether the keyboard did not take them and which file failed.
  Status WriteAll(bool saveActive, bool force);
  void WriteHeader();
  void SyncAfterHeaderWrite(bool quiet);
  void RereadDevice();
  // The G-mode display, then the label of macro button `button` (-1: all four); nothing
  // while there is no page.
  void RefreshPage(int button);
  // Settings byte 0 of the current profile, written to the keyboard at once.
  void SetGMode(bool locked);
  void OnStoredFilesChanged() override;

  // Slots.
  void OnConnected() override;
  bool OnInputReport(std::uint8_t reportId, std::span<const std::uint8_t> data) override;
  std::uint8_t CommandReportId() override { return R36_COMMAND_REPORT_ID; }
  bool IsMyDevice(HidDevice& device) override;
  void LoadBuiltInFirmware() override;
  void OnProfileSelected(int index) override;
  void OnPageShown(int) override {}
  void OnWindowShown(bool shown) override;
  void ReloadSettings(bool keep) override;
  Status ApplySettings(bool confirm) override;
  void RestoreDefaults() override;
  bool IsPathFree(const std::filesystem::path& path) override;
  Status ImportExportProfile(bool import, int profile, const std::filesystem::path& path) override;
  std::optional<KeyAssignmentRecord> KeyRecord(int button, int profile) override;
  bool SetKeyRecord(int button, int profile, const KeyAssignmentRecord& record) override;
  std::optional<ButtonTextSpan> LaunchPath(int button, int* buttonOut, int profile) override;
  std::optional<ButtonTextSpan> SendText(int button, int* buttonOut, int profile) override;
  ProfileData* ProfileRecord(int profile) override;
  std::span<const PageTabEntry> PageTable() override;
  // The skin file of its one page, in the skins folder.
  static constexpr std::string_view PAGE_SKIN_FILE = "R36/skin_assignment.ini";
  // Builds the one page, PAGE_SKIN_FILE of the skins folder, placed at (x, y) of
  // the main window; 1, or 0 (and no page) when the skin cannot be built.
  int CreatePages(const std::filesystem::path& skinFolder, int x, int y) override;
  void ApplyLanguage() override;
  void Slot32() override {}
  bool SupportsLightSync() override { return false; }
  bool IsMouse() override { return false; }
  std::u16string FirmwareFileCaption() override { return u"R36 F/W file"; }
  void DeleteSettingsFiles() override;
  std::string DeviceImageFile() override { return "R36/Device_Image.bmp"; }
  std::u16string DisplayName() override { return u"R36"; }
  std::uint32_t LightSyncZones() override { return 1; }
  std::uint16_t MinFirmwareVersion() override { return 1; }
  std::uint16_t MaxFirmwareVersion() override { return 153; }
  std::string ProfileFileExtension() override { return ".R36"; }
  std::u16string ProfileFileDescription() override { return u"R36 Profile"; }
  bool AutoSwitchEnabled(int profile) override;
  void SetAutoSwitch(int profile, bool enabled) override;
  bool SupportsFirmwareUpdate() override { return true; }
  int BootloaderVariant() override { return 1; }
  std::string FirmwareFilePattern() override;
  std::string FirmwareIdentity() override;
  bool ParseFirmwareFileName(const std::string& fileName, int& version, int& checksum) override;

 private:
  int ProfileIndex(int profile) const { return profile < 0 ? CurrentProfile : profile; }
  void LoadActiveProfileAndPrimeMirror();
  // Loads profile `index` (negative: all five) and tells the user about damaged files
  // the load replaced.
  void LoadProfilesAndReportRepairs(int index);
  bool ReadMemory(std::uint16_t address, std::size_t length);
  bool WriteImage(int button, const ProfileData& profile);
  bool WriteKeyboard(const ProfileData& current, bool force);
  bool WaitUntilIdle();
  void TakeSettingsReport(std::span<const std::uint8_t> data);
  void TakeReadReply(std::span<const std::uint8_t> data);
  // The profile the keyboard runs as "config_R36.ini" says now; another program may have
  // changed it together with the keyboard.
  void TakeInActiveProfile();

  // The page (keyboard_r36_page.cpp).
  void ConfigurePage(TSkin& page);
  void OnPageClick(TSkin& page, TSkinButton& button);
  void ShowGMode(TSkin& page);
  std::u16string MacroButtonLabel(int button);

  ProfileStore profiles_;
  struct DeviceMirror mirror_;
  // The key images as the keyboard held them after this program last read or wrote them:
  // a key whose image is still the same was not changed on the keyboard, and a reread
  // leaves the profile's own (perhaps newer) key alone. Empty until the first read.
  std::optional<std::array<std::uint8_t, KEY_IMAGES_SIZE>> knownImages_;
  int writeDepth_ = 0;
  bool headerDirty_ = false;
  bool headerWritten_ = false;
  // Another process talked to the keyboard: until it is read again, a settings report may
  // be that process's and is not taken as the keyboard's own.
  bool otherProcessWrote_ = false;
  Timer headerTimer_;
  Timer rereadTimer_;
  // Names for the labels when the window brings none of its own.
  KeyNames builtInKeyNames_;
};

}  // namespace r36

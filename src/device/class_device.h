#pragma once
// The abstract base of every device the program drives. It owns the checked-out HID
// device, the connection state, the command transaction (one output report out, the
// matching input report back), feature report access and the profile and page
// bookkeeping; a derived class supplies identification, its command report id, the
// handling of its input reports, pages, profiles and firmware facts through the virtual
// operations, which are declared in their fixed slot order.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/host.h"
#include "base/result.h"
#include "device/device_ids.h"
#include "device/hid.h"
#include "device/main_window_services.h"
#include "device/page_slots.h"
#include "device/profile_data.h"

namespace r36 {

struct LightSyncSettings;

inline constexpr std::size_t MAX_COMMAND_DATA = 251;
inline constexpr std::uint32_t REPLY_TIMEOUT_MS = 5000;
inline constexpr std::uint32_t TRANSFER_PACING_MS = 2;
// How long a transaction waits for another process's transaction on the same keyboard.
inline constexpr std::uint32_t TRANSACTION_LOCK_WAIT_MS = 10000;

// One entry of a device's page table: language text ids of the tab label and the caption.
// What a refresh found: the device connected (or was found) now, was lost now, or
// nothing changed.
enum class RefreshResult { CONNECTED, LOST, UNCHANGED };

struct PageTabEntry {
  int TabTextId;
  int CaptionTextId;
};

class TClassDevice {
 public:
  // --- Fields, in declaration order -----------------------------------------------------
  bool Busy = false;
  bool Usable = true;
  int LastReplyCommand = -1;
  std::u16string ProductName;
  std::uint32_t LastIoTick = 0;
  bool DemoMode = false;
  int Generation = 0;
  int TransactionGeneration = 0;
  const std::uint16_t VendorId;
  const std::uint16_t ProductId;
  // Every id this device answers to: the build's VendorId:ProductId and bootloaders, and
  // those the ids files add.
  DeviceIds Ids;
  HidDevice* Device = nullptr;  // `HidDevice`: the checked-out device, null when absent
  bool Refreshed = false;
  bool Initialised = false;
  int FirmwareVersion = -1;  // -1 none read, 0 found in bootloader mode, else the USB version
  int ActiveProfile = 0;
  int SavedProfile = 0;
  int CurrentProfile = 0;
  PageSlots Pages;  // owned
  int ShownPage = 0;
  int RequestedPage = -1;
  std::string BuiltInFirmwareName;
  std::vector<std::string> FirmwareLines;
  int BuiltInFirmwareVersion = -1;
  bool FirmwareUpdatePending = false;
  bool FirmwareUpdateDeselected = true;
  const std::uint8_t* BuiltInFirmwareImage = nullptr;
  std::uint32_t BuiltInFirmwareSize = 0;
  bool FirmwareFromFile = false;

  TClassDevice(Host& host, HidController& controller, MainWindowServices& window, std::uint16_t vendorId,
               std::uint16_t productId);
  TClassDevice(const TClassDevice&) = delete;
  TClassDevice& operator=(const TClassDevice&) = delete;

  // --- Virtual operations, in slot order ------------------------------------------------
  // ApplySettings (writing the device and saving its files) and ImportExportProfile answer
  // what failed, naming the file.
  virtual void OnDisconnected();                                                                    // 0
  virtual void OnConnected();                                                                       // 1
  virtual bool OnInputReport(std::uint8_t reportId, std::span<const std::uint8_t> data);            // 2
  virtual void LoadBuiltInFirmware();                                                               // 3
  virtual std::uint8_t BootEnterReportId();                                                         // 4
  virtual std::uint8_t BootPacketReportId();                                                        // 5
  virtual std::uint8_t TickReportId();                                                              // 6
  virtual std::uint8_t CommandReportId() = 0;                                                       // 7
  virtual ~TClassDevice();                                                                          // 8
  virtual bool IsMyDevice(HidDevice& device);                                                       // 9
  virtual int FilterProfileIndex(int index);                                                        // 10
  virtual void OnProfileSelected(int index);                                                        // 11
  virtual int FilterPageIndex(int index);                                                           // 12
  virtual void OnPageShown(int index);                                                              // 13
  virtual void OnWindowShown(bool shown);                                                           // 14
  virtual void ReloadSettings(bool keep);                                                           // 15
  virtual Status ApplySettings(bool confirm);                                                       // 16
  virtual void RestoreDefaults();                                                                   // 17
  virtual bool IsPathFree(const std::filesystem::path& path);                                       // 18
  virtual Status ImportExportProfile(bool import, int profile, const std::filesystem::path& path);  // 19
  // The record of macro button 0..3 in profile 0..4 (negative: the current profile); the
  // caller changes it through SetKeyRecord. nullopt outside those ranges.
  virtual std::optional<KeyAssignmentRecord> KeyRecord(int button, int profile);  // 20
  virtual bool SetKeyRecord(int button, int profile, const KeyAssignmentRecord& record);
  // The button's 521-unit launch-path and send-string buffers; `buttonOut` receives the
  // button number to put into the function. nullopt when the device has none.
  virtual std::optional<ButtonTextSpan> LaunchPath(int button, int* buttonOut, int profile);         // 21
  virtual std::optional<ButtonTextSpan> SendText(int button, int* buttonOut, int profile);           // 22
  virtual ProfileData* ProfileRecord(int profile);                                                   // 23
  virtual std::span<const PageTabEntry> PageTable();                                                 // 24
  virtual int MatchProgram(int profile, std::u16string_view programPath);                            // 25
  virtual bool HasProgramPath(int profile);                                                          // 26
  virtual int CreatePages(const std::filesystem::path& skinFolder, int layoutA, int layoutB);        // 27
  virtual void SetPageFont(const std::u16string& fontName, std::uint8_t charset);                    // 28
  virtual void ApplyLanguage();                                                                      // 29
  virtual void OnExternalNotify();                                                                   // 30
  virtual void ApplyLightSyncFrame(const LightSyncSettings* settings, int confirmed, int preview);   // 31
  virtual void Slot32();                                                                             // 32
  virtual bool SupportsLightSync();                                                                  // 33
  virtual bool IsMouse();                                                                            // 34
  virtual bool HasDpi();                                                                             // 35
  virtual bool HasReportRate();                                                                      // 36
  virtual bool HasShift();                                                                           // 37
  virtual bool HasWheelMode();                                                                       // 38
  virtual std::u16string FirmwareFileCaption();                                                      // 39
  virtual bool IsSupportedId(std::uint16_t vendorId, std::uint16_t productId);                       // 40
  virtual bool WantsRawInput();                                                                      // 41
  virtual std::uint8_t RawInputReportId();                                                           // 42
  virtual void DeleteSettingsFiles() = 0;                                                            // 43
  virtual std::string DeviceImageFile() = 0;                                                         // 44
  virtual std::u16string DisplayName() = 0;                                                          // 45
  virtual std::uint32_t LightSyncZones() = 0;                                                        // 46
  virtual std::uint16_t MinFirmwareVersion() = 0;                                                    // 47
  virtual std::uint16_t MaxFirmwareVersion() = 0;                                                    // 48
  virtual std::string ProfileFileExtension() = 0;                                                    // 49
  virtual std::u16string ProfileFileDescription() = 0;                                               // 50
  virtual bool AutoSwitchEnabled(int profile) = 0;                                                   // 51
  virtual void SetAutoSwitch(int profile, bool enabled) = 0;                                         // 52
  virtual bool SupportsFirmwareUpdate() = 0;                                                         // 53
  virtual int BootloaderVariant() = 0;                                                               // 54
  virtual std::string FirmwareFilePattern() = 0;                                                     // 55
  virtual std::string FirmwareIdentity() = 0;                                                        // 56
  virtual bool ParseFirmwareFileName(const std::string& fileName, int& version, int& checksum) = 0;  // 57
  // Another program changed files of the configuration folder: take in what it wrote.
  virtual void OnStoredFilesChanged() {}

  // --- Non-virtual operations -----------------------------------------------------------
  // One transaction: command, 16-bit address, at most 251 data bytes; true when the
  // keyboard answered with the same command byte within 5000 ms.
  bool SendCommand(std::uint8_t command, std::uint16_t address, std::span<const std::uint8_t> data = {});
  bool GetFeatureReport(std::uint8_t reportId, std::span<std::uint8_t> buffer);
  bool SetFeatureReport(std::uint8_t reportId, std::span<const std::uint8_t> data);
  void SendTickCount();
  // Holds off other processes' transactions on this keyboard until the matching unlock;
  // nested calls count. The outermost waits at most TRANSACTION_LOCK_WAIT_MS, then tells
  // the user and answers false (the transaction must not go ahead).
  bool LockTransactions();
  void UnlockTransactions();
  // Offered every input report; true when this device took it.
  bool HandleInputReport(HidDevice& device, std::uint8_t reportId, std::span<const std::uint8_t> data);
  RefreshResult Refresh();
  int SelectProfile(int index);
  void ShowPage(int index);
  void DestroyPages();
  int PageTabId(int index);
  int PageCaptionId(int index);
  bool IsAlive() const;
  bool IsAvailable(bool requireInitialised) const;
  bool IsDemo() const { return DemoMode; }

 protected:
  Host& host_;
  HidController& controller_;
  MainWindowServices& window_;

  // This device is the target of a firmware update that is flashing.
  bool UnderFlashing() const;
  // Waits until 2 ms have passed since the last transfer. False when the transfer may not
  // go ahead because the device was lost or replaced (`Generation` is no longer `generation`).
  bool Pace(int generation);
  // Keeps processing events until `done` holds; false on time-out, termination, loss of the
  // device or a new `Generation`.
  bool WaitWhileAlive(const std::function<bool()>& done, std::uint32_t timeoutMs);
  // Takes the device offered during a refresh when it is this device, or (for bootloader
  // variants 3 and 4) this device's bootloader; sets `FirmwareVersion` accordingly.
  bool CheckOutPredicate(HidDevice& device);
  bool IsBootloaderOfVariant(HidDevice& device, int variant);
  // A transaction of this process is under way; a reply seen otherwise answers another
  // process talking to the same keyboard.
  bool InTransaction() const { return transactionLocks_ > 0; }
  // Another process holds the keyboard's transaction lock: the replies seen now are its.
  bool ForeignTransactionRunning();

 private:
  // The alive device of generation `generation` is still the one checked out.
  bool StillCurrent(int generation) const;
  bool RunTransaction(std::uint8_t command, std::uint16_t address, std::span<const std::uint8_t> data, int generation);
  bool FeatureAccessAllowed() const;
  void ForgetLostDevice();
  void TakeFoundDevice();

  int transactionLocks_ = 0;
  HidDevice* lockedDevice_ = nullptr;
};

// LockTransactions() for the life of a scope; false when the lock could not be had.
class TransactionLock {
 public:
  explicit TransactionLock(TClassDevice& device) : device_(device), held_(device.LockTransactions()) {}
  ~TransactionLock() {
    if (held_) device_.UnlockTransactions();
  }
  TransactionLock(const TransactionLock&) = delete;
  TransactionLock& operator=(const TransactionLock&) = delete;
  explicit operator bool() const { return held_; }

 private:
  TClassDevice& device_;
  bool held_;
};

}  // namespace r36

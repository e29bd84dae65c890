#pragma once
// Fakes for device-model tests: a small HID controller and device (devices are plain
// values the test sets up, writes are recorded with the virtual tick at which they
// happened, and a device can answer a write with an input report delivered later on the
// Host) and a device class with simple behaviour.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/host.h"
#include "device/class_device.h"
#include "device/hid.h"
#include "device/main_window_services.h"

namespace r36::test {

// Runs fn once, delayMs from now, from the Host's loop.
inline void RunAfter(Host& host, std::uint32_t delayMs, std::function<void()> fn) {
  auto id = std::make_shared<TimerId>(0);
  *id = host.startTimer(delayMs, [&host, id, fn = std::move(fn)] {
    host.stopTimer(*id);
    fn();
  });
}

class FakeHidController;

struct FakeWrite {
  std::uint32_t Tick;
  std::vector<std::uint8_t> Report;
};

class FakeHidDevice : public HidDevice {
 public:
  FakeHidDevice(Host& host, FakeHidController& controller) : host_(host), controller_(controller) {}

  HidAttributes Attrs;
  HidCaps DeviceCaps;
  std::optional<std::vector<std::uint8_t>> FeatureIds = std::vector<std::uint8_t>{};
  std::u16string Name = u"Fake";
  bool Plugged = true;
  bool Out = false;

  // Answers a write: the input report (id and data) to deliver, or nullopt for no reply.
  struct Reply {
    std::uint8_t ReportId;
    std::vector<std::uint8_t> Data;
  };
  std::function<std::optional<Reply>(std::span<const std::uint8_t>)> OnWrite;
  std::uint32_t ReplyDelayMs = 1;
  // Bytes the next Write answers as written; -1 means the report's length.
  int WriteResult = -1;

  // Feature handlers; unset ones fail. GetFeature receives the whole buffer (id first).
  std::function<bool(std::span<std::uint8_t>)> OnGetFeature;
  std::function<bool(std::span<const std::uint8_t>)> OnSetFeature;

  std::vector<FakeWrite> Writes;
  std::vector<std::vector<std::uint8_t>> FeatureGets;  // the buffers as asked for
  std::vector<std::vector<std::uint8_t>> FeatureSets;
  int TransferCount() const { return static_cast<int>(Writes.size() + FeatureGets.size() + FeatureSets.size()); }
  // Another process holds the device's transaction lock until this virtual tick.
  std::uint32_t LockedUntilTick = 0;
  int LocksTaken = 0;
  int LocksReleased = 0;

  bool PluggedIn() const override { return Plugged; }
  bool CheckedOut() const override { return Out; }
  HidAttributes Attributes() const override { return Attrs; }
  HidCaps Caps() const override { return DeviceCaps; }
  std::optional<std::vector<std::uint8_t>> DeclaredReportIds(HidReportType type) const override {
    if (type == HidReportType::FEATURE) return FeatureIds;
    return std::vector<std::uint8_t>{};
  }
  std::u16string ProductName() const override { return Name; }
  int BusNumber() const override { return 1; }
  std::optional<std::string> StringDescriptor(int) override { return std::nullopt; }

  int Write(std::span<const std::uint8_t> report) override;

  bool GetFeature(std::span<std::uint8_t> buffer) override {
    FeatureGets.emplace_back(buffer.begin(), buffer.end());
    return OnGetFeature && OnGetFeature(buffer);
  }
  bool SetFeature(std::span<const std::uint8_t> buffer) override {
    FeatureSets.emplace_back(buffer.begin(), buffer.end());
    return OnSetFeature && OnSetFeature(buffer);
  }
  bool TryLockTransactions() override {
    if (host_.tickMs() < LockedUntilTick) return false;
    ++LocksTaken;
    return true;
  }
  void UnlockTransactions() override { ++LocksReleased; }

 private:
  Host& host_;
  FakeHidController& controller_;
};

class FakeHidController : public HidController {
 public:
  explicit FakeHidController(Host& host) : host_(host) {}

  FakeHidDevice& Add(HidAttributes attributes, HidCaps caps) {
    devices_.push_back(std::make_unique<FakeHidDevice>(host_, *this));
    devices_.back()->Attrs = attributes;
    devices_.back()->DeviceCaps = caps;
    return *devices_.back();
  }

  void Unplug(FakeHidDevice& device) {
    device.Plugged = false;
    host_.post([this] { DeviceChange(); });
  }

  int CheckOutCalls = 0;

  void DeviceChange() override {
    if (OnDeviceChange) OnDeviceChange();
  }
  HidDevice* CheckOutByCallback(const std::function<bool(HidDevice&)>& predicate) override {
    ++CheckOutCalls;
    for (auto& device : devices_) {
      if (!device->Plugged || device->Out) continue;
      if (predicate(*device)) {
        device->Out = true;
        return device.get();
      }
    }
    return nullptr;
  }
  void CheckIn(HidDevice*& device) override {
    if (device != nullptr) static_cast<FakeHidDevice*>(device)->Out = false;
    device = nullptr;
  }

 private:
  Host& host_;
  std::vector<std::unique_ptr<FakeHidDevice>> devices_;
};

inline int FakeHidDevice::Write(std::span<const std::uint8_t> report) {
  Writes.push_back({host_.tickMs(), std::vector<std::uint8_t>(report.begin(), report.end())});
  const int written = WriteResult < 0 ? static_cast<int>(report.size()) : WriteResult;
  if (OnWrite) {
    if (std::optional<Reply> reply = OnWrite(report)) {
      RunAfter(host_, ReplyDelayMs, [this, reply = *reply] {
        if (Plugged && controller_.OnDeviceData) controller_.OnDeviceData(*this, reply.ReportId, reply.Data);
      });
    }
  }
  return written;
}

inline constexpr std::uint16_t FAKE_VID = 0x1209;
inline constexpr std::uint16_t FAKE_PID = 0x0001;
inline constexpr std::uint8_t FAKE_COMMAND_REPORT_ID = 9;

// A device class that takes the devices with its ids, accepts firmware versions 1..153,
// takes input report 9 and records what the base class calls.
class FakeDevice : public TClassDevice {
 public:
  FakeDevice(Host& host, HidController& controller, MainWindowServices& window, std::uint16_t vendorId = FAKE_VID,
             std::uint16_t productId = FAKE_PID)
      : TClassDevice(host, controller, window, vendorId, productId) {}

  int Variant = 1;
  std::uint8_t EnterReportId = 0;
  std::uint8_t PacketReportId = 0;
  std::string Identity;
  // Answers ParseFirmwareFileName; unset, every name is refused.
  std::function<bool(const std::string&, int&, int&)> ParseName;
  std::uint8_t TickId = 0;
  bool RawInput = false;
  std::uint8_t RawId = 0;
  std::function<int(int)> ProfileFilter;
  std::function<int(int)> PageFilter;
  std::optional<ProfileData> Profile;  // answered by ProfileRecord for every profile
  // Runs for every input report the device takes, after it was recorded.
  std::function<void(std::span<const std::uint8_t>)> OnReport;

  int ConnectedCalls = 0;
  int DisconnectedCalls = 0;
  std::vector<int> ProfilesSelected;
  std::vector<int> PagesShown;
  std::vector<std::vector<std::uint8_t>> Reports;

  void OnDisconnected() override { ++DisconnectedCalls; }
  void OnConnected() override { ++ConnectedCalls; }
  bool OnInputReport(std::uint8_t reportId, std::span<const std::uint8_t> data) override {
    if (reportId != FAKE_COMMAND_REPORT_ID) return false;
    Reports.emplace_back(data.begin(), data.end());
    if (OnReport) OnReport(data);
    return true;
  }
  std::uint8_t BootEnterReportId() override { return EnterReportId; }
  std::uint8_t BootPacketReportId() override { return PacketReportId; }
  std::uint8_t TickReportId() override { return TickId; }
  std::uint8_t CommandReportId() override { return FAKE_COMMAND_REPORT_ID; }
  bool IsMyDevice(HidDevice& device) override {
    const HidAttributes attributes = device.Attributes();
    return attributes.VendorId == VendorId && attributes.ProductId == ProductId;
  }
  int FilterProfileIndex(int index) override { return ProfileFilter ? ProfileFilter(index) : index; }
  void OnProfileSelected(int index) override { ProfilesSelected.push_back(index); }
  int FilterPageIndex(int index) override { return PageFilter ? PageFilter(index) : index; }
  void OnPageShown(int index) override { PagesShown.push_back(index); }
  ProfileData* ProfileRecord(int) override { return Profile ? &*Profile : nullptr; }
  bool WantsRawInput() override { return RawInput; }
  std::uint8_t RawInputReportId() override { return RawId; }

  void DeleteSettingsFiles() override {}
  std::string DeviceImageFile() override { return "Fake/Device_Image.bmp"; }
  std::u16string DisplayName() override { return u"Fake"; }
  std::uint32_t LightSyncZones() override { return 1; }
  std::uint16_t MinFirmwareVersion() override { return 1; }
  std::uint16_t MaxFirmwareVersion() override { return 153; }
  std::string ProfileFileExtension() override { return ".FAKE"; }
  std::u16string ProfileFileDescription() override { return u"Fake Profile"; }
  bool AutoSwitchEnabled(int) override { return false; }
  void SetAutoSwitch(int, bool) override {}
  bool SupportsFirmwareUpdate() override { return true; }
  int BootloaderVariant() override { return Variant; }
  std::string FirmwareFilePattern() override { return {}; }
  std::string FirmwareIdentity() override { return Identity; }
  bool ParseFirmwareFileName(const std::string& name, int& version, int& checksum) override {
    return ParseName && ParseName(name, version, checksum);
  }
};

}  // namespace r36::test

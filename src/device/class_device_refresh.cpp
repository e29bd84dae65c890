// Connection state of a device: noticing that its HID device went away, finding it (or
// its bootloader) among the controller's free devices, and the connect-time work.

#include <algorithm>
#include <array>

#include "base/le_image.h"
#include "device/class_device.h"

namespace r36 {

namespace {

constexpr std::uint16_t BOOT_FEATURE_REPORT_LENGTH = 135;
constexpr std::uint8_t BOOT_DECLARED_FEATURE_ID = 5;
constexpr std::uint8_t BOOT_IDENTITY_REPORT_ID = 6;
constexpr std::size_t BOOT_IDENTITY_REPORT_SIZE = 5;

// The usage page (and usage) of the bootloader collection of variants 3 and 4.
std::optional<std::uint16_t> CollectionUsageOfVariant(int variant) {
  if (variant == 3) return 0xFE08;
  if (variant == 4) return 0xFE09;
  return std::nullopt;
}

// Runs the connect-time or disconnect work with the main window's user interface locked.
class UiLock {
 public:
  explicit UiLock(MainWindowServices& window) : window_(window) { window_.SetUiEnabled(false); }
  ~UiLock() { window_.SetUiEnabled(true); }
  UiLock(const UiLock&) = delete;
  UiLock& operator=(const UiLock&) = delete;

 private:
  MainWindowServices& window_;
};

}  // namespace

RefreshResult TClassDevice::Refresh() {
  if (host_.terminating()) return RefreshResult::UNCHANGED;

  bool lost = false;
  if (Device != nullptr && Device->CheckedOut() && !Device->PluggedIn()) {
    ForgetLostDevice();
    lost = true;
  }
  if (Device != nullptr) return lost ? RefreshResult::LOST : RefreshResult::UNCHANGED;

  Device = controller_.CheckOutByCallback([this](HidDevice& offered) { return CheckOutPredicate(offered); });

  // A demo device counts as found once, at its first refresh; later refreshes without
  // hardware change nothing.
  const bool demoFirstFound = DemoMode && !Refreshed;
  if (!IsAlive() && !demoFirstFound) return lost ? RefreshResult::LOST : RefreshResult::UNCHANGED;

  UiLock lock(window_);
  if (IsAlive()) {
    TakeFoundDevice();
  } else {
    Usable = true;
  }
  OnConnected();
  if (IsAlive()) SendTickCount();
  Refreshed = true;
  return RefreshResult::CONNECTED;
}

void TClassDevice::ForgetLostDevice() {
  UiLock lock(window_);
  controller_.CheckIn(Device);
  Device = nullptr;
  FirmwareVersion = -1;
  ProductName.clear();
  Initialised = false;
  Busy = false;
  FirmwareUpdatePending = false;
  FirmwareFromFile = false;
  FirmwareUpdateDeselected = true;
  FirmwareLines.clear();
  LoadBuiltInFirmware();
  OnDisconnected();
  LastIoTick = host_.tickMs();
}

void TClassDevice::TakeFoundDevice() {
  ++Generation;
  LastIoTick = host_.tickMs();
  Busy = false;
  const HidAttributes attributes = Device->Attributes();
  if (FirmwareVersion < 0) FirmwareVersion = attributes.VersionNumber;
  ProductName = Device->ProductName();
  Usable = IsSupportedId(attributes.VendorId, attributes.ProductId) && FirmwareVersion >= MinFirmwareVersion() &&
           FirmwareVersion <= MaxFirmwareVersion();
  LoadBuiltInFirmware();
}

bool TClassDevice::CheckOutPredicate(HidDevice& device) {
  FirmwareVersion = -1;
  if (IsMyDevice(device)) return true;
  FirmwareVersion = 0;
  if (IsBootloaderOfVariant(device, BootloaderVariant())) return true;
  FirmwareVersion = -1;
  return false;
}

// Variant 1 finds its bootloader during the update itself; variants 3 and 4 show up as a
// collection of their own that names the device it belongs to in feature report 6.
bool TClassDevice::IsBootloaderOfVariant(HidDevice& device, int variant) {
  const std::optional<std::uint16_t> usage = CollectionUsageOfVariant(variant);
  if (!usage || !device.PluggedIn()) return false;

  const HidAttributes attributes = device.Attributes();
  if (!Ids.HasBootloader(variant, {attributes.VendorId, attributes.ProductId})) return false;
  const HidCaps caps = device.Caps();
  if (caps.UsagePage != *usage || caps.Usage != *usage || caps.FeatureReportByteLength != BOOT_FEATURE_REPORT_LENGTH) {
    return false;
  }
  const std::optional<std::vector<std::uint8_t>> featureIds = device.DeclaredReportIds(HidReportType::FEATURE);
  if (!featureIds || std::find(featureIds->begin(), featureIds->end(), BOOT_DECLARED_FEATURE_ID) == featureIds->end()) {
    return false;
  }

  std::array<std::uint8_t, BOOT_IDENTITY_REPORT_SIZE> identity{};
  identity[0] = BOOT_IDENTITY_REPORT_ID;
  if (!device.GetFeature(identity) || identity[0] != BOOT_IDENTITY_REPORT_ID) return false;
  return IsSupportedId(GetU16(identity, 3), GetU16(identity, 1));
}

}  // namespace r36

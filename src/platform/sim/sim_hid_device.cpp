/*
 * Gives each simulated device its HidDevice face. Writes and feature transfers are forwarded to
 * the controller that plugged the device in, which applies the checks, faults and timing. String
 * descriptors are answered here directly. Also builds the descriptions for the virtual R36 and for
 * variant 3 and 4 bootloader collections.
 */
#include "platform/sim/sim_hid_device.h"

#include "base/le_image.h"
#include "device/usb_ids.h"
#include "platform/sim/sim_hid_controller.h"

namespace r36 {

namespace {

constexpr std::uint16_t R36_USAGE = 0xFF19;
constexpr std::uint16_t BOOT_USAGE3 = 0xFE08;
constexpr std::uint16_t BOOT_USAGE4 = 0xFE09;
constexpr std::uint16_t BOOT_FEATURE_LENGTH = 135;
constexpr std::uint8_t BOOT_TARGET_FEATURE_ID = 6;
constexpr std::size_t BOOT_TARGET_FEATURE_SIZE = 5;

}  // namespace

SimHidDevice::SimHidDevice(SimHidController& controller, SimDeviceDescription description)
    : controller_(controller), description_(std::move(description)) {}

// Returns the stored list, so an empty list, which lets any id through, comes back as an empty
// vector rather than nullopt.
std::optional<std::vector<std::uint8_t>> SimHidDevice::DeclaredReportIds(HidReportType type) const {
  switch (type) {
    case HidReportType::INPUT:
      return description_.InputIds;
    case HidReportType::OUTPUT:
      return description_.OutputIds;
    case HidReportType::FEATURE:
      return description_.FeatureIds;
  }
  return std::nullopt;
}

std::optional<std::string> SimHidDevice::StringDescriptor(int index) {
  // String descriptors bypass the controller. They are not counted as transfers, see no faults and
  // need no check-out, only a device that is plugged in and not stale.
  if (!PluggedIn() || !description_.OnStringDescriptor) return std::nullopt;
  return description_.OnStringDescriptor(index);
}

int SimHidDevice::Write(std::span<const std::uint8_t> report) { return controller_.Write(*this, report); }

bool SimHidDevice::GetFeature(std::span<std::uint8_t> buffer) { return controller_.GetFeature(*this, buffer); }

bool SimHidDevice::SetFeature(std::span<const std::uint8_t> buffer) { return controller_.SetFeature(*this, buffer); }

SimDeviceDescription VirtualR36Description(VirtualR36& keyboard) {
  SimDeviceDescription description;
  description.Attributes = HidAttributes{keyboard.VendorId, keyboard.ProductId, keyboard.FirmwareVersion};
  description.Caps = HidCaps{R36_USAGE, R36_USAGE, 64, 64, 20};
  description.InputIds = {9};
  description.OutputIds = {9};
  description.FeatureIds = {20};
  description.ProductName = u"R36 Plus (virtual)";
  // The handlers hold `keyboard` by reference, which is why it must outlive the device.
  description.OnOutput = [&keyboard](std::span<const std::uint8_t> report) { return keyboard.HandleOutput(report); };
  description.ReplyReportId = 9;
  description.OnGetFeature = [&keyboard](std::span<std::uint8_t> buffer) { return keyboard.GetFeature(buffer); };
  return description;
}

SimDeviceDescription BootloaderDescription(int variant, std::uint16_t targetProductId, std::uint16_t targetVendorId) {
  SimDeviceDescription description;
  description.ProductName = u"Bootloader";
  // Other variants get only the product name, with default ids and caps and no handlers.
  if (variant != 3 && variant != 4) return description;
  const std::uint16_t usage = variant == 3 ? BOOT_USAGE3 : BOOT_USAGE4;
  description.Attributes = HidAttributes{BOOT_VID, variant == 3 ? BOOT_PID_3 : BOOT_PID_4, 0};
  description.Caps = HidCaps{usage, usage, 0, 0, BOOT_FEATURE_LENGTH};
  description.FeatureIds = {5, BOOT_TARGET_FEATURE_ID};
  description.OnGetFeature = [targetProductId, targetVendorId](std::span<std::uint8_t> buffer) {
    // Only a read of report 6 with at least 5 bytes is answered. Report 5, though declared, fails
    // here.
    if (buffer.size() < BOOT_TARGET_FEATURE_SIZE || buffer[0] != BOOT_TARGET_FEATURE_ID) return false;
    PutU16(buffer, 1, targetProductId);
    PutU16(buffer, 3, targetVendorId);
    return true;
  };
  return description;
}

}  // namespace r36

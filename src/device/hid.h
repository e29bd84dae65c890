#pragma once
// Access to HID devices as the device classes see it: a controller that enumerates and
// hands out devices, and the operations on one device. Backends: hidraw + libudev on
// Linux, the emulator's devices in sim/. Events are delivered on the Host's thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace r36 {

struct HidAttributes {
  std::uint16_t VendorId = 0;
  std::uint16_t ProductId = 0;
  std::uint16_t VersionNumber = 0;  // the firmware version
};

// Lengths include the report id byte.
struct HidCaps {
  std::uint16_t Usage = 0;
  std::uint16_t UsagePage = 0;
  std::uint16_t InputReportByteLength = 0;
  std::uint16_t OutputReportByteLength = 0;
  std::uint16_t FeatureReportByteLength = 0;
};

enum class HidReportType { INPUT, OUTPUT, FEATURE };

class HidDevice {
 public:
  virtual ~HidDevice() = default;

  virtual bool PluggedIn() const = 0;
  virtual bool CheckedOut() const = 0;
  virtual HidAttributes Attributes() const = 0;
  virtual HidCaps Caps() const = 0;
  // The report ids the device declares for one report type; nullopt when they cannot be read.
  virtual std::optional<std::vector<std::uint8_t>> DeclaredReportIds(HidReportType type) const = 0;
  virtual std::u16string ProductName() const = 0;
  // Bus of the device's plug-and-play information; the bootloader of a device is found on
  // the same bus.
  virtual int BusNumber() const = 0;
  // Reads string descriptor `index`; nullopt on failure.
  virtual std::optional<std::string> StringDescriptor(int index) = 0;
  // Writes one output report (report[0] is the report id); answers the bytes written, -1 on failure.
  virtual int Write(std::span<const std::uint8_t> report) = 0;
  // buffer[0] holds the report id on entry; true when the read succeeded with that id.
  virtual bool GetFeature(std::span<std::uint8_t> buffer) = 0;
  // buffer[0] is the report id.
  virtual bool SetFeature(std::span<const std::uint8_t> buffer) = 0;
  // An advisory lock that every process talking to the same device takes for one whole
  // transaction, so that two programs' transactions never interleave. Does not wait:
  // false while another process holds it. A device no other process can reach needs none.
  virtual bool TryLockTransactions() { return true; }
  virtual void UnlockTransactions() {}
};

// A device counts as alive when it exists, is plugged in and is checked out.
inline bool IsHidAlive(const HidDevice* device) {
  return device != nullptr && device->PluggedIn() && device->CheckedOut();
}

class HidController {
 public:
  virtual ~HidController() = default;

  // After any arrival or removal.
  std::function<void()> OnDeviceChange;
  // One input report of a checked-out device: `data` starts after the report id and holds
  // input report length - 1 bytes.
  std::function<void(HidDevice& device, std::uint8_t reportId, std::span<const std::uint8_t> data)> OnDeviceData;

  // Enumerates the devices again and fires OnDeviceChange.
  virtual void DeviceChange() = 0;
  // Offers each device found and not checked out to `predicate`; the first one it takes is
  // checked out and answered. Null when none was taken.
  virtual HidDevice* CheckOutByCallback(const std::function<bool(HidDevice&)>& predicate) = 0;
  // Gives a checked-out device back and clears the pointer. An unplugged device stays a
  // valid object until it is checked in.
  virtual void CheckIn(HidDevice*& device) = 0;
};

}  // namespace r36

#pragma once
// A simulated HID device: what it looks like from outside (ids, caps, declared report ids)
// and the handlers that stand for its firmware. The SimHidController that plugged it in
// carries its transfers and times its replies.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/hid.h"
#include "emulator/virtual_r36.h"

namespace r36 {

class SimHidController;

struct SimDeviceDescription {
  HidAttributes Attributes;
  HidCaps Caps;
  // Declared report ids. When a list is empty, reports of any id are let through.
  std::vector<std::uint8_t> InputIds, OutputIds, FeatureIds;
  std::u16string ProductName;
  int Bus = 1;
  // Handlers; an unset one makes its operation fail.
  // One output report in; the data of the input report `ReplyReportId` to answer with, or
  // nullopt for no answer.
  std::function<std::optional<std::array<std::uint8_t, 63>>(std::span<const std::uint8_t>)> OnOutput;
  std::uint8_t ReplyReportId = 9;
  std::function<bool(std::span<std::uint8_t>)> OnGetFeature;
  std::function<bool(std::span<const std::uint8_t>)> OnSetFeature;
  std::function<std::optional<std::string>(int index)> OnStringDescriptor;
};

// Faults injected into one device's transfers. Counters count down once per reply (or
// per transfer for UnplugAtTransfer and FailNextFeatures); 0 = off.
struct SimFaults {
  int DropNextReplies = 0;              // the next N replies are never delivered
  std::uint32_t DelayMs = 0;            // extra delay for every reply
  int CorruptNextReplies = 0;           // the data bytes after the command byte of the next N replies are inverted
  int WrongCommandNextReplies = 0;      // the next N replies carry another command byte (bit 7 inverted)
  int UnplugAtTransfer = 0;             // the Nth transfer from now unplugs the device and fails
  int FailNextFeatures = 0;             // the next N feature reads or writes fail
  bool LockedByAnotherProcess = false;  // the transaction lock cannot be had
};

class SimHidDevice : public HidDevice {
 public:
  SimHidDevice(SimHidController& controller, SimDeviceDescription description);

  bool PluggedIn() const override { return present_ && !stale_; }
  bool CheckedOut() const override { return checkedOut_; }
  HidAttributes Attributes() const override { return description_.Attributes; }
  HidCaps Caps() const override { return description_.Caps; }
  std::optional<std::vector<std::uint8_t>> DeclaredReportIds(HidReportType type) const override;
  std::u16string ProductName() const override { return description_.ProductName; }
  int BusNumber() const override { return description_.Bus; }
  std::optional<std::string> StringDescriptor(int index) override;
  int Write(std::span<const std::uint8_t> report) override;
  bool GetFeature(std::span<std::uint8_t> buffer) override;
  bool SetFeature(std::span<const std::uint8_t> buffer) override;
  bool TryLockTransactions() override { return !faults_.LockedByAnotherProcess; }

  // The description can be changed between unplugging and plugging back in (for example
  // the firmware version after an update).
  SimDeviceDescription& Description() { return description_; }
  const SimDeviceDescription& Description() const { return description_; }

 private:
  friend class SimHidController;

  SimHidController& controller_;
  SimDeviceDescription description_;
  SimFaults faults_;
  int transfers_ = 0;
  // Connected to the bus; offered for check-out when not checked out.
  bool present_ = true;
  bool checkedOut_ = false;
  // Unplugged while checked out: the holder's handle stays dead until it is checked in,
  // even when the device is plugged back in meanwhile, as a new arrival would be.
  bool stale_ = false;
  // Changes whenever the device is checked out, checked in or unplugged; reports on their
  // way are delivered only to the handle they were meant for.
  std::uint64_t handle_ = 0;
};

// The virtual R36 as a simulated device: ids R36_VID/R36_PID, version from the keyboard,
// usage page and usage 0xFF19, input and output report length 64, feature length 20,
// report id 9 declared for input and output, feature id 20, product name
// u"R36 Plus (virtual)". The handlers refer to `keyboard`, which must outlive the device.
SimDeviceDescription VirtualR36Description(VirtualR36& keyboard);

// A bootloader collection of variant 3 (BOOT_PID_3, usage page and usage 0xFE08) or 4
// (BOOT_PID_4, 0xFE09): vendor BOOT_VID, feature report length 135, feature ids 5 and 6
// declared. Feature report 6 read with 5 bytes answers 6, the target's product id and
// vendor id (little-endian). Other variants give a device with ids 0 that nothing takes.
SimDeviceDescription BootloaderDescription(int variant, std::uint16_t targetProductId, std::uint16_t targetVendorId);

}  // namespace r36

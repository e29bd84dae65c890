#pragma once
// The virtual keyboard as the kernel-side drivers serve it: one USB device with two HID
// interfaces, the keyboard collection (interface 0) and its bootloader collection
// (interface 1, variant 1: same ids, same device). Reports come in and go out as the
// kernel carries them, report id first. After the bootloader's BL_END the device restarts:
// the driver takes it off the bus and brings it back with the version of the program its
// flash now holds (0 when that program is damaged: the keyboard stays in its bootloader).
// No HID transport here; uhid_keyboard.* and usbip_keyboard.* carry the reports.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "device/usb_ids.h"
#include "emulator/virtual_bootloader_v1.h"
#include "emulator/virtual_r36.h"

namespace r36 {

enum class KernelInterface { KEYBOARD = 0, BOOTLOADER = 1 };
inline constexpr std::array<KernelInterface, 2> KERNEL_INTERFACES = {KernelInterface::KEYBOARD,
                                                                     KernelInterface::BOOTLOADER};

// Why the device is to leave the bus: its restart after a flash (it comes back by itself),
// or the unplug fault (it stays away until plugged in again).
enum class KernelRemoval { NONE, RESTART, UNPLUG };

// One input report to send: the report id, then its data.
struct KernelInput {
  KernelInterface Interface = KernelInterface::KEYBOARD;
  std::vector<std::uint8_t> Report;
};

class KernelKeyboard {
 public:
  // vendor and product: the USB ids it presents, the build's unless given.
  explicit KernelKeyboard(std::uint16_t firmware, std::uint16_t vendor = R36_VID, std::uint16_t product = R36_PID);

  static std::span<const std::uint8_t> Descriptor(KernelInterface interface);
  std::uint16_t Version() const { return keyboard_.FirmwareVersion; }
  std::uint16_t Vendor() const { return vendor_; }
  std::uint16_t Product() const { return product_; }

  // An output report as written to the node (report id first). The input reports to answer
  // with: none when the device does not answer or has just been told to go away.
  std::vector<KernelInput> Output(KernelInterface interface, std::span<const std::uint8_t> report);
  // Feature reports, report id first; a get answers the whole report, id included.
  std::optional<std::vector<std::uint8_t>> GetFeature(KernelInterface interface, std::uint8_t reportId,
                                                      std::size_t length) const;
  bool SetFeature(KernelInterface interface, std::span<const std::uint8_t> report);

  // Lines of the driver's control input that make the keyboard send something by itself:
  // "key CODE", "gmode on|off", "data". Nullopt when the line is not one of them.
  std::optional<KernelInput> Spontaneous(std::string_view line);

  // Set by BL_END and by the fault below; the driver takes it after each report it handed in.
  KernelRemoval TakeRemoval();
  bool RemovalPending() const { return removal_ != KernelRemoval::NONE; }
  // After a restart the keyboard runs what its flash holds.
  void Restart();

  // Fault: the device leaves the bus when the n-th output report of the keyboard
  // interface from now arrives, without answering it. 0 switches it off.
  void UnplugAtOutput(int n) { unplugCountdown_ = n; }
  int KeyboardOutputs() const { return keyboardOutputs_; }

 private:
  std::uint16_t vendor_;
  std::uint16_t product_;
  VirtualR36 keyboard_;
  VirtualBootloaderV1 bootloader_;
  KernelRemoval removal_ = KernelRemoval::NONE;
  int unplugCountdown_ = 0;
  int keyboardOutputs_ = 0;
};

}  // namespace r36

#pragma once
// The virtual keyboard over /dev/uhid: one uhid device per HID interface, as the USB
// device has them, with the keyboard's ids and its firmware version. The kernel sees HID
// devices that are not on USB (their parent is the uhid misc device), so nothing of the
// USB device itself (bcdDevice, string descriptors) exists for them.

#include <array>

#include "emulator/kernel/kernel_driver.h"
#include "emulator/kernel/uhid_device.h"

namespace r36 {

class UhidKeyboard : public KernelDriver {
 public:
  explicit UhidKeyboard(KernelKeyboard& keyboard) : keyboard_(keyboard) {}

  bool Plug(std::uint16_t version, std::string& error) override;
  void Unplug() override;
  bool Plugged() const override { return devices_[0].Created(); }
  std::vector<int> Fds() const override;
  void OnReadable(int fd) override;
  void Send(const KernelInput& input) override;

 private:
  void Handle(KernelInterface interface, UhidDevice& device, const uhid_event& event);

  KernelKeyboard& keyboard_;
  std::array<UhidDevice, KERNEL_INTERFACES.size()> devices_;
};

}  // namespace r36

#pragma once
// The virtual keyboard as a whole USB device, attached to a port of USB/IP's virtual host
// controller (vhci_hcd) with one end of a socket pair; this process serves the other end.
// The kernel enumerates it as it would the real keyboard: usbhid binds its two HID
// interfaces and makes a hidraw node for each, and the USB device carries the ids, the
// firmware version (bcdDevice) and the strings. Control transfers are answered at once;
// an interrupt IN transfer waits until the keyboard has a report for its interface.

#include <deque>
#include <map>

#include "emulator/kernel/kernel_driver.h"
#include "emulator/kernel/usbip_protocol.h"

namespace r36 {

inline constexpr const char* VHCI_SYSFS = "/sys/devices/platform/vhci_hcd.0";

class UsbipKeyboard : public KernelDriver {
 public:
  explicit UsbipKeyboard(KernelKeyboard& keyboard) : keyboard_(keyboard) {}
  ~UsbipKeyboard() override { Unplug(); }

  bool Plug(std::uint16_t version, std::string& error) override;
  void Unplug() override;
  bool Plugged() const override { return socket_ >= 0; }
  std::vector<int> Fds() const override;
  void OnReadable(int fd) override;
  void Send(const KernelInput& input) override;

 private:
  void Handle(const UsbipCommand& command);
  void Control(const UsbipCommand& command);
  void InterruptOut(KernelInterface interface, const UsbipCommand& command);
  // Completes waiting IN transfers with waiting reports.
  void Deliver(KernelInterface interface);
  void Reply(const std::vector<std::uint8_t>& pdu);

  KernelKeyboard& keyboard_;
  std::uint16_t version_ = 0;
  int socket_ = -1;
  int port_ = -1;
  std::vector<std::uint8_t> stream_;
  struct Pending {
    std::uint32_t Seqnum;
    std::int32_t Length;
  };
  std::map<KernelInterface, std::deque<Pending>> inTransfers_;
  std::map<KernelInterface, std::deque<std::vector<std::uint8_t>>> reports_;
};

}  // namespace r36

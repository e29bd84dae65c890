/*
 * Serves the virtual keyboard to the kernel as one uhid device per entry of KERNEL_INTERFACES,
 * each kept in devices_ at the index of the interface's enum value. Plug creates them all or
 * leaves none. The event loop watches the fds from Fds and calls OnReadable, which drains a
 * bounded number of uhid events per wake and passes output reports and report requests to the
 * shared KernelKeyboard. Reports the keyboard produces go through Send to the device of the
 * interface they name.
 */
#include "emulator/kernel/uhid_keyboard.h"

#include <linux/input.h>

#include <cerrno>

#include "device/usb_ids.h"

namespace r36 {

namespace {

// Requests handled per wake-up, so that a flood cannot hold the loop.
constexpr int MAX_EVENTS_PER_WAKE = 64;

}  // namespace

bool UhidKeyboard::Plug(std::uint16_t version, std::string& error) {
  for (const KernelInterface interface : KERNEL_INTERFACES) {
    const int number = static_cast<int>(interface);
    UhidIdentity identity;
    identity.Name = interface == KernelInterface::KEYBOARD ? "R36 Plus" : "R36 Plus bootloader";
    identity.Phys = "r36-kernel-keyboard/input" + std::to_string(number);
    identity.Uniq = "R36V-" + std::to_string(number);
    identity.Bus = BUS_USB;
    identity.Vendor = keyboard_.Vendor();
    identity.Product = keyboard_.Product();
    identity.Version = version;
    // Any failure destroys the devices already created, so no partial set is left plugged; error
    // holds the message from the device that failed.
    if (!devices_[static_cast<std::size_t>(number)].Create(identity, KernelKeyboard::Descriptor(interface), error)) {
      Unplug();
      return false;
    }
  }
  return true;
}

void UhidKeyboard::Unplug() {
  for (UhidDevice& device : devices_) device.Destroy();
}

std::vector<int> UhidKeyboard::Fds() const {
  std::vector<int> fds;
  for (const UhidDevice& device : devices_)
    if (device.Created()) fds.push_back(device.Fd());
  return fds;
}

void UhidKeyboard::OnReadable(int fd) {
  for (const KernelInterface interface : KERNEL_INTERFACES) {
    UhidDevice& device = devices_[static_cast<std::size_t>(interface)];
    if (device.Fd() != fd) continue;
    // The cap leaves further events for the next readable wake, and the loop also ends once the
    // device no longer exists.
    for (int i = 0; i < MAX_EVENTS_PER_WAKE && device.Created(); ++i) {
      const auto event = device.ReadEvent();
      if (!event) break;
      Handle(interface, device, *event);
      // A report that made the keyboard leave the bus ends the work on this device.
      if (keyboard_.RemovalPending()) return;
    }
  }
}

void UhidKeyboard::Handle(KernelInterface interface, UhidDevice& device, const uhid_event& event) {
  switch (event.type) {
    case UHID_OUTPUT: {
      const std::span<const std::uint8_t> report(event.u.output.data, event.u.output.size);
      // Output may yield reports for any interface; Send routes each by its own Interface field,
      // not by the device the output arrived on.
      for (const KernelInput& input : keyboard_.Output(interface, report)) Send(input);
      break;
    }
    case UHID_GET_REPORT: {
      const auto& request = event.u.get_report;
      // Only feature reports are answered; input or output GET_REPORT requests, and features the
      // keyboard does not return, fail with EIO. The length argument is 0 here, while the USB/IP
      // path passes wLength.
      const auto report =
          request.rtype == UHID_FEATURE_REPORT ? keyboard_.GetFeature(interface, request.rnum, 0) : std::nullopt;
      if (report)
        device.ReplyGetReport(request.id, 0, *report);
      else
        device.ReplyGetReport(request.id, EIO, {});
      break;
    }
    case UHID_SET_REPORT: {
      const auto& request = event.u.set_report;
      const std::span<const std::uint8_t> report(request.data, request.size);
      // A SET_REPORT that is not a feature, or one SetFeature refuses, is answered with EIO.
      const bool taken = request.rtype == UHID_FEATURE_REPORT && keyboard_.SetFeature(interface, report);
      device.ReplySetReport(request.id, taken ? 0 : EIO);
      break;
    }
    default:
      // UHID_START, UHID_STOP, UHID_OPEN, UHID_CLOSE: nothing to do.
      break;
  }
}

void UhidKeyboard::Send(const KernelInput& input) {
  devices_[static_cast<std::size_t>(input.Interface)].SendInput(input.Report);
}

}  // namespace r36

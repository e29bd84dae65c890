/*
 * Each PlugIn adds a USB device with two hidraw nodes to the test bed. It creates a fresh
 * EmulatedR36 for the keyboard node and attaches the single bootloader to the boot node, so the
 * flash carries over between plugs. Unplug stops the current keyboard and detaches the bootloader
 * before removing the nodes. ComeBack plugs in with the bootloader's program version and then
 * announces the three paths.
 */
#include "emulated_r36_usb.h"

#include "device/usb_ids.h"

namespace r36::test {

EmulatedR36Usb::EmulatedR36Usb(HidrawTestbed& bed, std::uint16_t firmware) : bed_(bed), bootloader_(firmware) {
  PlugIn(firmware);
}

EmulatedR36Usb::~EmulatedR36Usb() {
  // Keyboards already stopped by Unplug return at once, since their threads are no longer
  // joinable.
  for (const auto& keyboard : keyboards_) keyboard->Stop();
  bootloader_.Detach();
}

void EmulatedR36Usb::PlugIn(std::uint16_t version) {
  const int plug = static_cast<int>(keyboards_.size());
  // The device number grows per plug: 2 for the first, 3 for the second.
  const UsbDeviceDescription usb{"1-1", 2 + plug, R36_VID, R36_PID, version, "R36 Plus"};
  // Names come in pairs per plug: plug 0 gets hidraw0 and hidraw1, plug 1 gets hidraw2 and
  // hidraw3.
  const std::string keyboardNode = "hidraw" + std::to_string(2 * plug);
  const std::string bootNode = "hidraw" + std::to_string(2 * plug + 1);
  plugged_.UsbPath = bed_.AddUsbDevice(usb);
  plugged_.KeyboardPath = bed_.AddHidraw(plugged_.UsbPath, usb, 0, keyboardNode, R36_DESCRIPTOR);
  plugged_.BootPath = bed_.AddHidraw(plugged_.UsbPath, usb, 1, bootNode, BOOTLOADER_DESCRIPTOR);
  plugged_.KeyboardNode = "/dev/" + keyboardNode;
  plugged_.BootNode = "/dev/" + bootNode;

  auto keyboard = std::make_unique<EmulatedR36>(bed_.Device(plugged_.KeyboardNode));
  bed_.HandleIoctls(plugged_.KeyboardNode,
                    [target = keyboard.get()](unsigned long request, UMockdevIoctlData* argument, int& error) {
                      return target->Ioctl(request, argument, error);
                    });
  bed_.HandleIoctls(plugged_.BootNode, [this](unsigned long request, UMockdevIoctlData* argument, int& error) {
    return bootloader_.Ioctl(request, argument, error);
  });
  keyboard->Start();
  bootloader_.Attach(bed_.Device(plugged_.BootNode));
  keyboards_.push_back(std::move(keyboard));
}

void EmulatedR36Usb::Unplug() {
  keyboards_.back()->Stop();
  bootloader_.Detach();
  bed_.Unplug(plugged_.UsbPath, {plugged_.KeyboardPath, plugged_.BootPath});
}

void EmulatedR36Usb::ComeBack() {
  // The device reports on return the program version the bootloader's flash holds after the run.
  PlugIn(bootloader_.With([](VirtualBootloaderV1& bootloader) { return bootloader.ProgramVersion(); }));
  bed_.Announce(plugged_.UsbPath, "add");
  bed_.Announce(plugged_.KeyboardPath, "add");
  bed_.Announce(plugged_.BootPath, "add");
}

}  // namespace r36::test

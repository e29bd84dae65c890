#pragma once
// The keyboard's USB device in the test bed: its keyboard collection and its bootloader
// collection on two interfaces with a hidraw node each. A restart after a flash unplugs the
// device, and it comes back with the version its flash now holds. Each plug-in gets nodes
// and a device number of its own: the test bed cannot give a removed node's name to a new
// node.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "emulated_bootloader.h"
#include "emulated_r36.h"
#include "hidraw_testbed.h"

namespace r36::test {

// Where the device and its two nodes are while it is plugged in.
struct PluggedR36 {
  std::string UsbPath;
  std::string KeyboardPath;
  std::string BootPath;
  std::string KeyboardNode;
  std::string BootNode;
};

class EmulatedR36Usb {
 public:
  // Plugged in (without an announcement) with a program of `firmware` in its flash.
  EmulatedR36Usb(HidrawTestbed& bed, std::uint16_t firmware);
  ~EmulatedR36Usb();
  EmulatedR36Usb(const EmulatedR36Usb&) = delete;
  EmulatedR36Usb& operator=(const EmulatedR36Usb&) = delete;

  // Both collections stop answering and the device leaves the test bed, announced.
  void Unplug();
  // Plugs the device in again with the version its flash holds and announces it.
  void ComeBack();

  // Readable after BL_END; TakeRestart() clears it and answers whether it was set.
  int RestartFd() const { return bootloader_.RestartFd(); }
  bool TakeRestart() { return bootloader_.TakeRestart(); }

  EmulatedBootloaderV1& Bootloader() { return bootloader_; }
  const PluggedR36& Plugged() const { return plugged_; }

 private:
  void PlugIn(std::uint16_t version);

  HidrawTestbed& bed_;
  EmulatedBootloaderV1 bootloader_;
  // One per plug-in: the ioctl handlers of earlier nodes still point to theirs.
  std::vector<std::unique_ptr<EmulatedR36>> keyboards_;
  PluggedR36 plugged_;
};

}  // namespace r36::test

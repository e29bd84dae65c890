#pragma once
// A sysfs and /dev of our own, built with umockdev, for the hidraw backend: USB devices
// with HID interfaces and hidraw nodes. The program runs with umockdev's preload library,
// which redirects /sys, /dev and udev to the test bed. Each hidraw node is a terminal
// whose other side (Device(node)) stands for the device; ioctls on a node can be answered
// by a handler, which runs on umockdev's worker thread while the caller waits in ioctl().

#include <umockdev.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace r36::test {

struct UsbDeviceDescription {
  std::string Port;  // "1-1": bus 1, port 1
  int DeviceNumber = 2;
  std::uint16_t VendorId = 0x1209;
  std::uint16_t ProductId = 0x0001;
  std::uint16_t Bcd = 0x0123;
  std::string Product = "R36 Plus";
};

// Answers one ioctl: the request, and its argument resolved to `length` bytes of the
// caller's memory (read and written in place). Returns the ioctl's result, or -1 with
// `error` set.
using IoctlHandler = std::function<int(unsigned long request, UMockdevIoctlData* argument, int& error)>;

class HidrawTestbed {
 public:
  HidrawTestbed();
  ~HidrawTestbed();
  HidrawTestbed(const HidrawTestbed&) = delete;
  HidrawTestbed& operator=(const HidrawTestbed&) = delete;

  // Adds a USB device and its usbfs node /dev/bus/usb/BBB/DDD; answers its sysfs path.
  std::string AddUsbDevice(const UsbDeviceDescription& description);
  // Adds interface `interface` of a USB device with a HID device and its hidraw node
  // /dev/<node>. Without `withNode` udev knows the node but /dev has no file for it.
  std::string AddHidraw(const std::string& usbPath, const UsbDeviceDescription& description, int interface,
                        const std::string& node, const std::vector<std::uint8_t>& descriptor, bool withNode = true);
  // A HID device that is not on USB (uhid), with HID_NAME as its only name.
  std::string AddVirtualHidraw(const std::string& node, const std::string& hidName,
                               const std::vector<std::uint8_t>& descriptor);

  // Announces a change to udev's listeners; "remove" also takes the device out of sysfs.
  void Announce(const std::string& sysPath, const char* action);
  // Unplugs a USB device: each of its hidraw nodes, their HID devices and interfaces and
  // then the USB device itself are announced as removed and leave sysfs, deepest first.
  // The same device may then be added again; its nodes need new names (see the .cpp).
  void Unplug(const std::string& usbPath, const std::vector<std::string>& hidrawPaths);

  // The device side of a node: what the program writes arrives here, what is written
  // here the program reads. Owned by the test bed.
  int Device(const std::string& devNode);
  void HandleIoctls(const std::string& devNode, IoctlHandler handler);

  UMockdevTestbed* Get() const { return testbed_; }

 private:
  void Add(const std::string& description);

  UMockdevTestbed* testbed_;
  int nextHid_ = 1;
  std::map<std::string, std::unique_ptr<IoctlHandler>> handlers_;
  std::vector<UMockdevIoctlBase*> bases_;
};

}  // namespace r36::test

#pragma once
// What udev and sysfs tell about hidraw nodes: enumeration of the "hidraw" subsystem with
// the "hid" and "usb_device" parents of each node, and a monitor that sees nodes come and go.

#include <libudev.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "device/hid.h"

namespace r36 {

struct UdevUnref {
  void operator()(udev* context) const { udev_unref(context); }
  void operator()(udev_device* device) const { udev_device_unref(device); }
  void operator()(udev_enumerate* enumerate) const { udev_enumerate_unref(enumerate); }
  void operator()(udev_monitor* monitor) const { udev_monitor_unref(monitor); }
};
using UdevContext = std::unique_ptr<udev, UdevUnref>;

struct HidrawNodeRecord {
  std::string Node;     // "/dev/hidraw3"
  std::string SysPath;  // of the hidraw device; changes when the device is plugged in again
  // The usbfs node of the USB device the node belongs to ("/dev/bus/usb/001/005"); empty
  // for other buses.
  std::string UsbNode;
  HidAttributes Attributes;
  std::u16string ProductName;
  // The same for every node of one physical device and for a device that comes back on
  // the same USB port.
  int BusNumber = 0;
  // From the hid parent's sysfs attribute, else HIDIOCGRDESC; empty when neither worked.
  std::vector<std::uint8_t> ReportDescriptor;
  // 0 when the node may be opened for reading and writing, else why not (EACCES, ENOENT).
  int AccessErrno = 0;
};

// The hidraw nodes udev knows, in udev's order.
std::vector<HidrawNodeRecord> EnumerateHidrawNodes(udev& context);

// Arrivals and removals of hidraw nodes as udev announces them (after its rules ran, so
// permissions are in place).
class UdevMonitor {
 public:
  explicit UdevMonitor(udev& context);
  // The fd to watch; -1 when no monitor could be set up.
  int Fd() const { return fd_; }
  // Receives the events waiting; true when a node was added or removed.
  bool Drain();

 private:
  std::unique_ptr<udev_monitor, UdevUnref> monitor_;
  int fd_ = -1;
};

}  // namespace r36

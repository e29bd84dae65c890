/*
 * Builds a record for each hidraw node from udev, sysfs and the node itself, and notices nodes
 * coming and going. EnumerateHidrawNodes scans the subsystem and passes each device to
 * DescribeNode. DescribeNode looks up the node's hid and usb_device parents and takes ids, name,
 * location and access from them, then reads the report descriptor, which depends on the access
 * result. UdevMonitor listens on udev's netlink feed, filtered to hidraw, and Drain says whether a
 * node was added or removed, so the caller can enumerate again.
 */
#include "platform/linux/udev_hidraw.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/utf.h"
#include "platform/linux/hidraw_io.h"
#include "platform/linux/hidraw_reports.h"

namespace r36 {

namespace {

// The largest report descriptor the kernel keeps.
constexpr std::size_t MAX_DESCRIPTOR_BYTES = 4096;
// Events taken from the monitor in one go; the rest wait for the next wake-up.
constexpr int MAX_EVENTS_PER_DRAIN = 256;

std::string Text(const char* text) { return text != nullptr ? text : ""; }

// Reads up to maxBytes and stops at end of file or at an error; a file that cannot be opened or
// read gives an empty vector, which ReportDescriptor takes as failure.
std::vector<std::uint8_t> ReadSysfsFile(const std::string& path, std::size_t maxBytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::vector<std::uint8_t> bytes(maxBytes);
  std::size_t used = 0;
  while (used < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    used += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(used);
  return bytes;
}

// HID_ID wins when it parses; otherwise the USB idVendor and idProduct are used, and a missing or
// unparsable attribute gives 0.
void ReadIds(udev_device* hid, udev_device* usb, HidrawNodeRecord& record) {
  if (hid != nullptr) {
    if (const auto ids = ParseHidId(Text(udev_device_get_property_value(hid, "HID_ID")))) {
      record.Attributes.VendorId = ids->VendorId;
      record.Attributes.ProductId = ids->ProductId;
      return;
    }
  }
  if (usb != nullptr) {
    record.Attributes.VendorId = ParseHexAttribute(Text(udev_device_get_sysattr_value(usb, "idVendor"))).value_or(0);
    record.Attributes.ProductId = ParseHexAttribute(Text(udev_device_get_sysattr_value(usb, "idProduct"))).value_or(0);
  }
}

// The product string of the USB device; HID_NAME (manufacturer and product) for other buses.
std::u16string ProductName(udev_device* hid, udev_device* usb) {
  // A USB device without a product attribute gets an empty name rather than HID_NAME.
  if (usb != nullptr) {
    if (const char* product = udev_device_get_sysattr_value(usb, "product")) return Utf8ToUtf16(product);
    return {};
  }
  return hid != nullptr ? Utf8ToUtf16(Text(udev_device_get_property_value(hid, "HID_NAME"))) : std::u16string();
}

// Where the device sits: the USB device's name is its bus and port path ("1-1.2").
std::string Location(udev_device* hidraw, udev_device* hid, udev_device* usb) {
  if (usb != nullptr) return Text(udev_device_get_sysname(usb));
  if (hid != nullptr) {
    // Without a USB parent, the hid device's parent stands for the physical device, so every node
    // of it yields the same location.
    if (udev_device* physical = udev_device_get_parent(hid)) return Text(udev_device_get_syspath(physical));
    return Text(udev_device_get_syspath(hid));
  }
  return Text(udev_device_get_syspath(hidraw));
}

std::vector<std::uint8_t> ReportDescriptor(udev_device* hid, const HidrawNodeRecord& record) {
  if (hid != nullptr) {
    auto bytes = ReadSysfsFile(Text(udev_device_get_syspath(hid)) + "/report_descriptor", MAX_DESCRIPTOR_BYTES);
    if (!bytes.empty()) return bytes;
  }
  // The node is opened only when the access check passed, so a node already known to be closed to
  // this user is not tried.
  if (record.AccessErrno != 0) return {};
  const int fd = ::open(record.Node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {};
  auto bytes = ReadReportDescriptorFromNode(fd);
  ::close(fd);
  return bytes;
}

HidrawNodeRecord DescribeNode(udev_device* hidraw) {
  HidrawNodeRecord record;
  record.Node = Text(udev_device_get_devnode(hidraw));
  record.SysPath = Text(udev_device_get_syspath(hidraw));
  // Parents belong to the child device and are released with it.
  udev_device* hid = udev_device_get_parent_with_subsystem_devtype(hidraw, "hid", nullptr);
  udev_device* usb = udev_device_get_parent_with_subsystem_devtype(hidraw, "usb", "usb_device");
  ReadIds(hid, usb, record);
  if (usb != nullptr) {
    record.Attributes.VersionNumber =
        ParseHexAttribute(Text(udev_device_get_sysattr_value(usb, "bcdDevice"))).value_or(0);
    record.UsbNode = Text(udev_device_get_devnode(usb));
  }
  record.ProductName = ProductName(hid, usb);
  record.BusNumber = LocationNumber(Location(hidraw, hid, usb));
  // AccessErrno must be set before the descriptor is read, as ReportDescriptor skips the ioctl
  // fallback for a node that failed this check; a record without a node path counts as ENOENT.
  if (record.Node.empty())
    record.AccessErrno = ENOENT;
  else if (::access(record.Node.c_str(), R_OK | W_OK) != 0)
    record.AccessErrno = errno;
  record.ReportDescriptor = ReportDescriptor(hid, record);
  return record;
}

}  // namespace

std::vector<HidrawNodeRecord> EnumerateHidrawNodes(udev& context) {
  std::vector<HidrawNodeRecord> records;
  std::unique_ptr<udev_enumerate, UdevUnref> enumerate(udev_enumerate_new(&context));
  if (!enumerate || udev_enumerate_add_match_subsystem(enumerate.get(), "hidraw") < 0 ||
      udev_enumerate_scan_devices(enumerate.get()) < 0)
    return records;
  udev_list_entry* entry = nullptr;
  udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get())) {
    std::unique_ptr<udev_device, UdevUnref> device(
        udev_device_new_from_syspath(&context, udev_list_entry_get_name(entry)));
    // A device udev cannot build from its path is skipped and gets no record.
    if (device) records.push_back(DescribeNode(device.get()));
  }
  return records;
}

UdevMonitor::UdevMonitor(udev& context) : monitor_(udev_monitor_new_from_netlink(&context, "udev")) {
  if (!monitor_ || udev_monitor_filter_add_match_subsystem_devtype(monitor_.get(), "hidraw", nullptr) < 0 ||
      udev_monitor_enable_receiving(monitor_.get()) < 0) {
    // If any step fails, no monitor is kept and fd_ stays -1, so Drain answers false.
    monitor_.reset();
    return;
  }
  fd_ = udev_monitor_get_fd(monitor_.get());
}

bool UdevMonitor::Drain() {
  if (!monitor_) return false;
  bool changed = false;
  // At most MAX_EVENTS_PER_DRAIN events are taken per call; the rest stay queued on the socket,
  // which stays readable for the next call.
  for (int i = 0; i < MAX_EVENTS_PER_DRAIN; ++i) {
    // The monitor's socket does not block: null means nothing is left.
    std::unique_ptr<udev_device, UdevUnref> device(udev_monitor_receive_device(monitor_.get()));
    if (!device) break;
    const std::string action = Text(udev_device_get_action(device.get()));
    // Any other action is read and dropped.
    if (action == "add" || action == "remove") changed = true;
  }
  return changed;
}

}  // namespace r36

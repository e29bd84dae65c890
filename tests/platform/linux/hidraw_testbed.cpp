/*
 * Implements HidrawTestbed by feeding umockdev one text record per Add call. In a record, P: is
 * the sysfs path, N: the device node, E: a property, A: an attribute and H: a binary attribute in
 * hex. AddUsbDevice creates the USB device, and AddHidraw then adds an interface, a HID device and
 * a hidraw node beneath it in that order, so every parent exists before its child. Announce and
 * Unplug send uevents and take devices out of sysfs. HandleIoctls routes a node's ioctls through a
 * GObject signal to a stored handler.
 */
#include "hidraw_testbed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace r36::test {

namespace {

// Zero-padded lowercase hex of at least `digits` digits: Hex(0x1209, 4) is "1209" and Hex(5, 4) is
// "0005". Sixteen chars hold any unsigned value.
std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*x", digits, value);
  return text;
}

// Two digits per byte with no separators, the form the H: records here take.
std::string HexBytes(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  for (const std::uint8_t byte : bytes) text += Hex(byte, 2);
  return text;
}

// The bus is the number before the first '-', so "3-4.4.1" gives 3. std::stoi throws if that part
// is not a number.
int BusOf(const std::string& port) { return std::stoi(port.substr(0, port.find('-'))); }

// `handler` is the IoctlHandler stored in handlers_. The error is passed on only for a negative
// result. Returning TRUE marks the ioctl as handled.
gboolean OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer handler) {
  int error = 0;
  const int result = (*static_cast<IoctlHandler*>(handler))(umockdev_ioctl_client_get_request(client),
                                                            umockdev_ioctl_client_get_arg(client), error);
  umockdev_ioctl_client_complete(client, result, result < 0 ? error : 0);
  return TRUE;
}

}  // namespace

HidrawTestbed::HidrawTestbed() : testbed_(umockdev_testbed_new()) {}

// The test bed is released before the ioctl bases it was given.
HidrawTestbed::~HidrawTestbed() {
  g_object_unref(testbed_);
  for (UMockdevIoctlBase* base : bases_) g_object_unref(base);
}

// A rejected record counts as a test failure but not an abort, so the test carries on and the
// message shows the whole record.
void HidrawTestbed::Add(const std::string& description) {
  GError* error = nullptr;
  if (!umockdev_testbed_add_from_string(testbed_, description.c_str(), &error)) {
    ADD_FAILURE() << "test bed: " << (error != nullptr ? error->message : "?") << "\n" << description;
  }
  if (error != nullptr) g_error_free(error);
}

// Port "1-1" with DeviceNumber 2 gives sysfs path /devices/usb1/1-1 and node bus/usb/001/002. The
// answer carries the "/sys" prefix, which AddHidraw strips again.
std::string HidrawTestbed::AddUsbDevice(const UsbDeviceDescription& description) {
  const int bus = BusOf(description.Port);
  const std::string path = "/devices/usb" + std::to_string(bus) + "/" + description.Port;
  char usbfs[32];
  std::snprintf(usbfs, sizeof usbfs, "bus/usb/%03d/%03d", bus, description.DeviceNumber);
  Add("P: " + path + "\nN: " + std::string(usbfs) + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nE: DEVNAME=/dev/" +
      usbfs + "\nA: idVendor=" + Hex(description.VendorId, 4) + "\nA: idProduct=" + Hex(description.ProductId, 4) +
      "\nA: bcdDevice=" + Hex(description.Bcd, 4) + "\nA: busnum=" + std::to_string(bus) +
      "\nA: devnum=" + std::to_string(description.DeviceNumber) +
      "\nA: manufacturer=r36plus tests\nA: product=" + description.Product + "\n");
  return "/sys" + path;
}

std::string HidrawTestbed::AddHidraw(const std::string& usbPath, const UsbDeviceDescription& description, int interface,
                                     const std::string& node, const std::vector<std::uint8_t>& descriptor,
                                     bool withNode) {
  // usbPath must be an AddUsbDevice answer, beginning with the four characters "/sys".
  const std::string usb = usbPath.substr(4);  // without "/sys"
  const std::string iface = usb + "/" + description.Port + ":1." + std::to_string(interface);
  // nextHid_ gives each HID device in this test bed its own name, even for one USB device. The
  // first call for port "1-1", interface 0 and node hidraw0 ends in
  // 1-1/1-1:1.0/0003:1209:0001.0001/hidraw/hidraw0.
  const std::string hid = iface + "/0003:" + Hex(description.VendorId, 4) + ":" + Hex(description.ProductId, 4) + "." +
                          Hex(static_cast<unsigned>(nextHid_++), 4);
  const std::string hidraw = hid + "/hidraw/" + node;
  Add("P: " + iface + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\n");
  // Here HID_ID pads vendor and product to eight digits, the form ParseHidId accepts.
  Add("P: " + hid + "\nE: SUBSYSTEM=hid\nE: HID_ID=0003:0000" + Hex(description.VendorId, 4) + ":0000" +
      Hex(description.ProductId, 4) + "\nE: HID_NAME=r36plus tests " + description.Product +
      "\nH: report_descriptor=" + HexBytes(descriptor) + "\n");
  // Without `withNode` the record has no N: line, so udev lists the node but no file is created
  // for it.
  Add("P: " + hidraw + "\n" + (withNode ? "N: " + node + "\n" : "") + "E: SUBSYSTEM=hidraw\nE: DEVNAME=/dev/" + node +
      "\n");
  return "/sys" + hidraw;
}

std::string HidrawTestbed::AddVirtualHidraw(const std::string& node, const std::string& hidName,
                                            const std::vector<std::uint8_t>& descriptor) {
  // Shares the nextHid_ counter with AddHidraw, so virtual and USB HID devices never get the same
  // suffix.
  const std::string hid = "/devices/virtual/misc/uhid/0006:1209:000F." + Hex(static_cast<unsigned>(nextHid_++), 4);
  const std::string hidraw = hid + "/hidraw/" + node;
  Add("P: " + hid + "\nE: SUBSYSTEM=hid\nE: HID_ID=0006:00001209:0000000F\nE: HID_NAME=" + hidName +
      "\nH: report_descriptor=" + HexBytes(descriptor) + "\n");
  Add("P: " + hidraw + "\nN: " + node + "\nE: SUBSYSTEM=hidraw\nE: DEVNAME=/dev/" + node + "\n");
  return "/sys" + hidraw;
}

void HidrawTestbed::Announce(const std::string& sysPath, const char* action) {
  umockdev_testbed_uevent(testbed_, sysPath.c_str(), action);
  // The uevent goes out while the device is still in sysfs, and only then is it removed.
  if (std::string(action) == "remove") umockdev_testbed_remove_device(testbed_, sysPath.c_str());
}

// umockdev removes the class links of the device it is asked to remove but not those of
// its children, so that a child could not be added at its old path again; hence one device
// at a time, children first. It also keeps the device side of a removed node open and
// registered under the node's name (and keeps the node itself unless the device has a "dev"
// attribute), so a node of that name cannot be created again in the same test bed.
void HidrawTestbed::Unplug(const std::string& usbPath, const std::vector<std::string>& hidrawPaths) {
  // `parent` drops the last path component. Applied twice it turns a hidraw path into its HID
  // device, and once more into the interface.
  const auto parent = [](const std::string& path) { return path.substr(0, path.rfind('/')); };
  std::vector<std::string> interfaces;
  for (const std::string& hidraw : hidrawPaths) {
    const std::string hid = parent(parent(hidraw));  // without "/hidraw/<node>"
    Announce(hidraw, "remove");
    Announce(hid, "remove");
    // An interface shared by several nodes is recorded once, and removed only after all their HID
    // devices.
    if (std::find(interfaces.begin(), interfaces.end(), parent(hid)) == interfaces.end())
      interfaces.push_back(parent(hid));
  }
  for (const std::string& iface : interfaces) Announce(iface, "remove");
  Announce(usbPath, "remove");
}

// The fd belongs to the test bed, so callers read and write it but do not close it.
int HidrawTestbed::Device(const std::string& devNode) { return umockdev_testbed_get_dev_fd(testbed_, devNode.c_str()); }

void HidrawTestbed::HandleIoctls(const std::string& devNode, IoctlHandler handler) {
  // Each handler lives in a unique_ptr, so the address handed to the signal stays the same while
  // the map grows.
  auto& stored = handlers_[devNode];
  stored = std::make_unique<IoctlHandler>(std::move(handler));
  UMockdevIoctlBase* base = umockdev_ioctl_base_new();
  bases_.push_back(base);
  g_signal_connect(base, "handle-ioctl", G_CALLBACK(OnIoctl), stored.get());
  GError* error = nullptr;
  // A failed attach only fails the test; the handler and base stay stored.
  if (!umockdev_testbed_attach_ioctl(testbed_, devNode.c_str(), base, &error))
    ADD_FAILURE() << "attach ioctl handler to " << devNode << ": " << (error != nullptr ? error->message : "?");
  if (error != nullptr) g_error_free(error);
}

}  // namespace r36::test

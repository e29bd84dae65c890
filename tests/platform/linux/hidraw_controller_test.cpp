// The hidraw backend against nodes that umockdev emulates (run under umockdev-wrapper):
// enumeration through libudev and sysfs, check-out, input routing, writes, feature and
// string descriptor ioctls, and arrivals and removals announced by udev.

#include "platform/linux/hidraw_controller.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/hidraw.h>
#include <linux/usbdevice_fs.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "base/waits.h"
#include "hidraw_testbed.h"
#include "platform/linux/poll_host.h"

namespace r36 {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Two top-level collections with report ids: usage page 0xFF19 with input and output
// report 9 (63 data bytes) and feature report 20 (19 bytes), then usage page 0xFF00 with
// input report 5 (7 bytes).
const Bytes VENDOR_DESCRIPTOR = {0x06, 0x19, 0xFF, 0x09, 0x19, 0xA1, 0x01, 0x85, 0x09, 0x15, 0x00, 0x26, 0xFF,
                                 0x00, 0x75, 0x08, 0x95, 0x3F, 0x09, 0x01, 0x81, 0x02, 0x09, 0x01, 0x91, 0x02,
                                 0x85, 0x14, 0x95, 0x13, 0x09, 0x02, 0xB1, 0x02, 0xC0, 0x06, 0x00, 0xFF, 0x09,
                                 0x01, 0xA1, 0x01, 0x85, 0x05, 0x95, 0x07, 0x09, 0x03, 0x81, 0x02, 0xC0};
// One collection without report ids: generic desktop keyboard, 8 input bytes, 1 output byte.
const Bytes PLAIN_DESCRIPTOR = {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08,
                                0x95, 0x08, 0x09, 0x01, 0x81, 0x02, 0x95, 0x01, 0x09, 0x02, 0x91, 0x02, 0xC0};

// Two USB devices on different ports; the vendor, product and version given here come back in each
// node's Attributes and the name as its ProductName.
const test::UsbDeviceDescription KEYBOARD{"1-1", 2, 0x1209, 0x0001, 0x0123, "R36 Plus"};
const test::UsbDeviceDescription OTHER{"1-2", 3, 0x1209, 0x0002, 0x0200, "Other"};

// Bounds both Wait's loop and each poll in Received, so a broken backend fails a test instead of
// hanging it.
constexpr std::uint32_t WAIT_MS = 5000;

// Values wrap as uint8; for example Counting(0x40, 20) gives 0x40 to 0x53, so byte i holds first +
// i.
Bytes Counting(std::uint8_t first, std::size_t length) {
  Bytes bytes(length);
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(first + i);
  return bytes;
}

// SetUp only builds the emulated devices; the controller is created in Start, so a test can add
// nodes or ioctl handlers before enumeration.
class HidrawBackend : public testing::Test {
 protected:
  void SetUp() override {
    // Without the preload library the controller would see the machine's real devices.
    ASSERT_TRUE(umockdev_in_mock_environment()) << "run this test under umockdev-wrapper";
    keyboardUsb_ = bed_.AddUsbDevice(KEYBOARD);
    bed_.AddHidraw(keyboardUsb_, KEYBOARD, 0, "hidraw0", PLAIN_DESCRIPTOR);
    // Interface 0 carries the plain keyboard and interface 1 the vendor collections, both on the
    // one USB device; the sysfs path is kept for the removal test's announcement.
    vendorPath_ = bed_.AddHidraw(keyboardUsb_, KEYBOARD, 1, "hidraw1", VENDOR_DESCRIPTOR);
  }

  void Start() {
    // The nodes are already listed when this returns, as tests read Node and Offered straight
    // after Start without waiting.
    controller_ = std::make_unique<HidrawController>(host_);
    // changes_ only counts calls that reach the callback, which tests expect from the loop rather
    // than from inside a call.
    controller_->OnDeviceChange = [this] { ++changes_; };
  }

  HidDevice* CheckOut(const std::string& node, std::uint16_t usagePage) {
    // Matches node path and usage page together, because one node offers one device per top-level
    // collection; nullptr when nothing matches.
    return controller_->CheckOutByCallback([&](HidDevice& device) {
      return static_cast<HidrawDevice&>(device).NodePath() == node && device.Caps().UsagePage == usagePage;
    });
  }

  std::vector<std::string> Offered() {
    std::vector<std::string> offered;
    // The predicate always refuses, so this checks nothing out and only visits the devices
    // currently on offer; checked-out ones are absent.
    controller_->CheckOutByCallback([&](HidDevice& device) {
      char page[8];
      // Four upper-case hex digits plus the terminator fit in page, giving entries such as
      // "/dev/hidraw1 FF19".
      std::snprintf(page, sizeof page, "%04X", device.Caps().UsagePage);
      offered.push_back(static_cast<HidrawDevice&>(device).NodePath() + " " + page);
      return false;
    });
    return offered;
  }

  std::optional<HidNodeInfo> Node(const std::string& path) const {
    // Searches a fresh Nodes() list, so a removed node gives nullopt.
    for (const HidNodeInfo& node : controller_->Nodes())
      if (node.Node == path) return node;
    return std::nullopt;
  }

  // Runs host_'s loop while waiting; input and change callbacks only fire from that loop, so a
  // plain check without it would see nothing.
  bool Wait(const std::function<bool()>& done) { return WaitUntil(host_, done, WAIT_MS) == WaitResult::DONE; }

  // What the program wrote to a node, as the device receives it.
  Bytes Received(const std::string& node, std::size_t length) {
    const int fd = bed_.Device(node);
    Bytes bytes;
    // Gathers reads until length bytes arrive, since the emulated node is a stream; a poll timeout
    // or failed read returns what was gathered, so the comparison fails instead of blocking.
    while (bytes.size() < length) {
      pollfd pfd{fd, POLLIN, 0};
      if (::poll(&pfd, 1, static_cast<int>(WAIT_MS)) <= 0) break;
      // Sized to what is still missing so a read never takes bytes of a later report.
      Bytes chunk(length - bytes.size());
      const ssize_t n = ::read(fd, chunk.data(), chunk.size());
      if (n <= 0) break;
      bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
    }
    return bytes;
  }

  void Send(const std::string& node, const Bytes& report) {
    // Writes on the device side of the node, where the controller picks it up as input; a failed
    // ASSERT here only leaves this helper.
    ASSERT_EQ(::write(bed_.Device(node), report.data(), report.size()), static_cast<ssize_t>(report.size()));
  }

  // Members are destroyed in reverse order: controller first, then the poll host, then the test
  // bed.
  test::HidrawTestbed bed_;
  PollHost host_;
  std::unique_ptr<HidrawController> controller_;
  std::string keyboardUsb_;
  std::string vendorPath_;
  int changes_ = 0;
};

TEST_F(HidrawBackend, EnumerationDescribesEachNodeAndItsCollections) {
  // The trailing false gives a node that is listed but fails to open with ENOENT, as checked
  // below.
  bed_.AddHidraw(keyboardUsb_, KEYBOARD, 2, "hidraw9", PLAIN_DESCRIPTOR, false);
  bed_.AddHidraw(bed_.AddUsbDevice(OTHER), OTHER, 0, "hidraw2", PLAIN_DESCRIPTOR);
  bed_.AddVirtualHidraw("hidraw5", "Virtual Pad", PLAIN_DESCRIPTOR);
  Start();

  const auto plain = Node("/dev/hidraw0");
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(plain->Attributes.VendorId, 0x1209);
  EXPECT_EQ(plain->Attributes.ProductId, 0x0001);
  EXPECT_EQ(plain->Attributes.VersionNumber, 0x0123);
  EXPECT_EQ(plain->ProductName, u"R36 Plus");
  EXPECT_EQ(plain->OpenErrno, 0);
  ASSERT_EQ(plain->Collections.size(), 1u);
  EXPECT_EQ(plain->Collections[0].UsagePage, 0x0001);
  // Lengths count a leading report-id byte even without ids: 8 input bytes give 9 and 1 output
  // byte gives 2.
  EXPECT_EQ(plain->Collections[0].InputReportByteLength, 9);
  EXPECT_EQ(plain->Collections[0].OutputReportByteLength, 2);

  const auto vendor = Node("/dev/hidraw1");
  ASSERT_TRUE(vendor.has_value());
  ASSERT_EQ(vendor->Collections.size(), 2u);
  EXPECT_EQ(vendor->Collections[0].UsagePage, 0xFF19);
  EXPECT_EQ(vendor->Collections[0].FeatureReportIds, Bytes{20});
  EXPECT_EQ(vendor->Collections[1].UsagePage, 0xFF00);
  EXPECT_EQ(vendor->Collections[1].InputReportIds, Bytes{5});
  // Both interfaces belong to one USB device; another port is another bus number.
  EXPECT_EQ(vendor->BusNumber, plain->BusNumber);
  const auto other = Node("/dev/hidraw2");
  ASSERT_TRUE(other.has_value());
  EXPECT_EQ(other->Attributes.ProductId, 0x0002);
  EXPECT_EQ(other->Attributes.VersionNumber, 0x0200);
  EXPECT_NE(other->BusNumber, plain->BusNumber);

  // Not on USB: no version, the name from the HID device.
  const auto virtualPad = Node("/dev/hidraw5");
  ASSERT_TRUE(virtualPad.has_value());
  EXPECT_EQ(virtualPad->Attributes.ProductId, 0x000F);
  EXPECT_EQ(virtualPad->Attributes.VersionNumber, 0);
  EXPECT_EQ(virtualPad->ProductName, u"Virtual Pad");

  // A node that cannot be opened is listed with the reason, and offered.
  const auto closed = Node("/dev/hidraw9");
  ASSERT_TRUE(closed.has_value());
  EXPECT_EQ(closed->OpenErrno, ENOENT);
  EXPECT_EQ(closed->Collections.size(), 1u);

  // One device per top-level collection.
  const auto offered = Offered();
  // Six devices: one each from hidraw0, hidraw2, hidraw5 and hidraw9, two from hidraw1.
  EXPECT_EQ(offered.size(), 6u);
  for (const char* expected : {"/dev/hidraw0 0001", "/dev/hidraw1 FF19", "/dev/hidraw1 FF00", "/dev/hidraw2 0001",
                               "/dev/hidraw5 0001", "/dev/hidraw9 0001"})
    EXPECT_NE(std::find(offered.begin(), offered.end(), expected), offered.end()) << expected;

  // Taking a device whose node cannot be opened checks nothing out.
  EXPECT_EQ(CheckOut("/dev/hidraw9", 0x0001), nullptr);
  // The failed check-out leaves the recorded open error as it was.
  EXPECT_EQ(Node("/dev/hidraw9")->OpenErrno, ENOENT);
}

TEST_F(HidrawBackend, DevicesShowTheirCollectionsCaps) {
  Start();
  HidDevice* device = CheckOut("/dev/hidraw1", 0xFF19);
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(IsHidAlive(device));
  const HidCaps caps = device->Caps();
  EXPECT_EQ(caps.Usage, 0x19);
  // 63 data bytes plus the report id give 64; the feature report's 19 bytes give 20.
  EXPECT_EQ(caps.InputReportByteLength, 64);
  EXPECT_EQ(caps.OutputReportByteLength, 64);
  EXPECT_EQ(caps.FeatureReportByteLength, 20);
  EXPECT_EQ(device->DeclaredReportIds(HidReportType::INPUT), Bytes{9});
  EXPECT_EQ(device->DeclaredReportIds(HidReportType::OUTPUT), Bytes{9});
  EXPECT_EQ(device->DeclaredReportIds(HidReportType::FEATURE), Bytes{20});
  EXPECT_EQ(device->Attributes().VersionNumber, 0x0123);
  controller_->CheckIn(device);
  // CheckIn takes the pointer by reference and clears it.
  EXPECT_EQ(device, nullptr);
  // Three: hidraw0's collection and both of hidraw1's.
  EXPECT_EQ(Offered().size(), 3u) << "checked in, offered again";
}

TEST_F(HidrawBackend, InputReportsGoToTheCollectionThatDeclaresTheirId) {
  Start();
  HidDevice* first = CheckOut("/dev/hidraw1", 0xFF19);
  HidDevice* second = CheckOut("/dev/hidraw1", 0xFF00);
  HidDevice* plain = CheckOut("/dev/hidraw0", 0x0001);
  ASSERT_TRUE(first && second && plain);
  struct Received {
    HidDevice* Device;
    std::uint8_t ReportId;
    Bytes Data;
  };
  std::vector<Received> received;
  // The report id arrives separately; data never includes the id byte.
  controller_->OnDeviceData = [&](HidDevice& device, std::uint8_t reportId, std::span<const std::uint8_t> data) {
    received.push_back({&device, reportId, Bytes(data.begin(), data.end())});
  };

  // One report at a time: the emulated node is a stream that would join them.
  Bytes report = Counting(1, 63);
  report.insert(report.begin(), 9);
  Send("/dev/hidraw1", report);
  ASSERT_TRUE(Wait([&] { return received.size() == 1; }));
  EXPECT_EQ(received[0].Device, first);
  EXPECT_EQ(received[0].ReportId, 9);
  EXPECT_EQ(received[0].Data, Counting(1, 63));

  // Id 5 is declared only by the 0xFF00 collection, so this report must reach second, not first.
  Send("/dev/hidraw1", {5, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6});
  ASSERT_TRUE(Wait([&] { return received.size() == 2; }));
  EXPECT_EQ(received[1].Device, second);
  EXPECT_EQ(received[1].ReportId, 5);
  EXPECT_EQ(received[1].Data, (Bytes{0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6}));

  // Without report ids the first byte read is data.
  Send("/dev/hidraw0", {0x05, 0, 0x04, 0, 0, 0, 0, 0});
  ASSERT_TRUE(Wait([&] { return received.size() == 3; }));
  EXPECT_EQ(received[2].Device, plain);
  EXPECT_EQ(received[2].ReportId, 0);
  // The leading 0x05 equals a declared id on hidraw1, yet on this node without ids it stays data
  // and the report id is 0.
  EXPECT_EQ(received[2].Data, (Bytes{0x05, 0, 0x04, 0, 0, 0, 0, 0}));

  // The node stays open while a collection of it is checked out.
  controller_->CheckIn(second);
  // first still gets report 9 after second is checked in, so the shared node was not closed.
  Send("/dev/hidraw1", report);
  ASSERT_TRUE(Wait([&] { return received.size() == 4; }));
  EXPECT_EQ(received[3].Device, first);
  controller_->CheckIn(first);
  controller_->CheckIn(plain);
}

TEST_F(HidrawBackend, WritesReachTheNodeWithTheReportIdInFront) {
  Start();
  HidDevice* vendor = CheckOut("/dev/hidraw1", 0xFF19);
  HidDevice* plain = CheckOut("/dev/hidraw0", 0x0001);
  ASSERT_TRUE(vendor && plain);

  Bytes report = Counting(0x10, 63);
  report.insert(report.begin(), 9);
  // A successful write returns the full length, id byte included.
  EXPECT_EQ(vendor->Write(report), 64);
  EXPECT_EQ(Received("/dev/hidraw1", 64), report);

  // For a device without report ids the 0 byte goes to the kernel, which drops it.
  EXPECT_EQ(plain->Write(Bytes{0, 0x07}), 2);
  EXPECT_EQ(Received("/dev/hidraw0", 2), (Bytes{0, 0x07}));

  // 63 bytes, one short of the 64-byte output report.
  EXPECT_EQ(vendor->Write(Bytes(report.begin(), report.end() - 1)), -1) << "shorter than the output report";
  report[0] = 8;
  EXPECT_EQ(vendor->Write(report), -1) << "undeclared report id";
  // A device without ids only accepts 0 as its first byte.
  EXPECT_EQ(plain->Write(Bytes{1, 0x07}), -1) << "an id on a device without ids";
  controller_->CheckIn(vendor);
  controller_->CheckIn(plain);
}

TEST_F(HidrawBackend, FeatureReportsCarryTheIdInTheFirstByte) {
  std::mutex mutex;
  std::vector<std::pair<unsigned long, Bytes>> calls;
  int failWith = 0;
  bed_.HandleIoctls("/dev/hidraw1", [&](unsigned long request, UMockdevIoctlData* argument, int& error) {
    // The buffer size is encoded in the ioctl number, so HIDIOCGFEATURE(20) yields 20.
    const std::size_t length = _IOC_SIZE(request);
    GError* gerror = nullptr;
    // Maps the caller's buffer so the handler can read it and, for a get, write into it; an
    // unmappable pointer answers EFAULT.
    UMockdevIoctlData* buffer = umockdev_ioctl_data_resolve(argument, 0, length, &gerror);
    if (buffer == nullptr) {
      g_error_free(gerror);
      error = EFAULT;
      return -1;
    }
    // The handler runs on another thread than the test body, so calls and failWith are shared
    // under the mutex.
    std::lock_guard lock(mutex);
    calls.emplace_back(request, Bytes(buffer->data, buffer->data + length));
    if (failWith != 0) {
      error = failWith;
      return -1;
    }
    if (request == HIDIOCGFEATURE(length))
      for (std::size_t i = 1; i < length; ++i) buffer->data[i] = static_cast<std::uint8_t>(0x40 + i);
    return static_cast<int>(length);
  });
  Start();

  // Read before check-out, as a predicate that tells devices apart does.
  Bytes feature(20, 0);
  // The ioctl happens while the candidate is being judged, before it is checked out.
  HidDevice* device = controller_->CheckOutByCallback([&](HidDevice& candidate) {
    if (candidate.Caps().UsagePage != 0xFF19) return false;
    feature[0] = 20;
    return candidate.GetFeature(feature);
  });
  ASSERT_NE(device, nullptr);
  Bytes expected = Counting(0x40, 20);
  // Byte 0 is the id the handler left alone; bytes 1 to 19 are 0x41 to 0x53.
  expected[0] = 20;
  EXPECT_EQ(feature, expected);
  {
    std::lock_guard lock(mutex);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, static_cast<unsigned long>(HIDIOCGFEATURE(20)));
    EXPECT_EQ(calls[0].second[0], 20);
  }

  Bytes setting = Counting(0x70, 20);
  setting[0] = 20;
  EXPECT_TRUE(device->SetFeature(setting));
  {
    std::lock_guard lock(mutex);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].first, static_cast<unsigned long>(HIDIOCSFEATURE(20)));
    // The whole buffer, id first, reached the handler unchanged.
    EXPECT_EQ(calls[1].second, setting);
  }

  // A report id the collection does not declare never reaches the device.
  Bytes undeclared(20, 0);
  undeclared[0] = 6;
  EXPECT_FALSE(device->GetFeature(undeclared));
  EXPECT_FALSE(device->SetFeature(undeclared));
  {
    std::lock_guard lock(mutex);
    // Still two calls: the undeclared id was refused before any ioctl.
    EXPECT_EQ(calls.size(), 2u);
  }

  // A refused transfer fails; an I/O error means the device has gone.
  {
    std::lock_guard lock(mutex);
    // EPIPE only fails this transfer and leaves the device plugged in.
    failWith = EPIPE;
  }
  EXPECT_FALSE(device->GetFeature(feature));
  EXPECT_TRUE(device->PluggedIn());
  {
    std::lock_guard lock(mutex);
    // EIO marks the device as removed.
    failWith = EIO;
  }
  EXPECT_FALSE(device->SetFeature(setting));
  EXPECT_FALSE(device->PluggedIn());
  EXPECT_TRUE(device->CheckedOut()) << "still a valid object until checked in";
  EXPECT_EQ(changes_, 0) << "device change is posted, not called from inside the transfer";
  ASSERT_TRUE(Wait([&] { return changes_ == 1; }));
  // Writes to a device known to be gone fail.
  EXPECT_EQ(device->Write(Bytes(64, 9)), -1);
  controller_->CheckIn(device);
  EXPECT_EQ(device, nullptr);
}

TEST_F(HidrawBackend, StringDescriptorsAreRequestedFromTheUsbDevice) {
  std::mutex mutex;
  std::vector<usbdevfs_ctrltransfer> setups;
  bed_.HandleIoctls("/dev/bus/usb/001/002", [&](unsigned long request, UMockdevIoctlData* argument, int& error) {
    GError* gerror = nullptr;
    // Only control transfers are resolved; any other request answers ENOTTY.
    UMockdevIoctlData* transfer = request == USBDEVFS_CONTROL
                                      ? umockdev_ioctl_data_resolve(argument, 0, sizeof(usbdevfs_ctrltransfer), &gerror)
                                      : nullptr;
    if (transfer == nullptr) {
      // gerror is only set when resolving was tried and failed.
      if (gerror != nullptr) g_error_free(gerror);
      error = ENOTTY;
      return -1;
    }
    usbdevfs_ctrltransfer setup;
    std::memcpy(&setup, transfer->data, sizeof setup);
    {
      std::lock_guard lock(mutex);
      setups.push_back(setup);
    }
    // The low byte of wValue is the string index; index 3 is made to stall.
    if ((setup.wValue & 0xFF) == 3) {
      error = EPIPE;  // the device stalls
      return -1;
    }
    UMockdevIoctlData* data =
        umockdev_ioctl_data_resolve(transfer, offsetof(usbdevfs_ctrltransfer, data), setup.wLength, &gerror);
    if (data == nullptr) {
      g_error_free(gerror);
      error = EFAULT;
      return -1;
    }
    // Length 12, descriptor type 3, then five little-endian UTF-16 units; the non-ASCII last unit
    // comes back as two UTF-8 bytes in the expected string.
    const Bytes descriptor = {12, 3, 'R', 0, '3', 0, '6', 0, ' ', 0, 0xFC, 0};
    std::memcpy(data->data, descriptor.data(), descriptor.size());
    return static_cast<int>(descriptor.size());
  });
  Start();
  HidDevice* device = CheckOut("/dev/hidraw1", 0xFF19);
  ASSERT_NE(device, nullptr);

  EXPECT_EQ(device->StringDescriptor(0x42), "R36 \xC3\xBC");
  {
    std::lock_guard lock(mutex);
    ASSERT_EQ(setups.size(), 1u);
    // Standard GET_DESCRIPTOR: device-to-host request type 0x80 and request 6.
    EXPECT_EQ(setups[0].bRequestType, 0x80);
    EXPECT_EQ(setups[0].bRequest, 6);
    // Descriptor type 3 in the high byte, index 0x42 in the low; wIndex 0x0409 is the US English
    // language id.
    EXPECT_EQ(setups[0].wValue, 0x0342);
    EXPECT_EQ(setups[0].wIndex, 0x0409);
    EXPECT_GE(setups[0].wLength, 12);
  }
  // The stall gives nullopt rather than an empty string.
  EXPECT_FALSE(device->StringDescriptor(3).has_value());
  EXPECT_TRUE(device->PluggedIn()) << "a stall is not a removal";
  controller_->CheckIn(device);
}

TEST_F(HidrawBackend, RemovalAndArrivalComeFromUdevThroughTheLoop) {
  Start();
  HidDevice* device = CheckOut("/dev/hidraw1", 0xFF19);
  ASSERT_NE(device, nullptr);

  bed_.Announce(vendorPath_, "remove");
  ASSERT_TRUE(Wait([&] { return changes_ >= 1; }));
  EXPECT_FALSE(device->PluggedIn());
  EXPECT_TRUE(device->CheckedOut());
  EXPECT_EQ(device->Caps().UsagePage, 0xFF19) << "the unplugged device is still a valid object";
  EXPECT_FALSE(Node("/dev/hidraw1").has_value());
  // Both of hidraw1's collections are gone, so only hidraw0's remains on offer.
  EXPECT_EQ(Offered(), std::vector<std::string>{"/dev/hidraw0 0001"});
  controller_->CheckIn(device);
  EXPECT_EQ(device, nullptr);

  // Taken after the removal's changes so the wait below needs a change from the arrival.
  const int before = changes_;
  // A new node on the same USB device at interface 3, announced as added.
  bed_.Announce(bed_.AddHidraw(keyboardUsb_, KEYBOARD, 3, "hidraw3", VENDOR_DESCRIPTOR), "add");
  ASSERT_TRUE(Wait([&] { return changes_ > before; }));
  HidDevice* back = CheckOut("/dev/hidraw3", 0xFF19);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(IsHidAlive(back));
  controller_->CheckIn(back);
}

TEST_F(HidrawBackend, DeviceChangeEnumeratesAndFiresFromTheLoop) {
  Start();
  EXPECT_EQ(Offered().size(), 3u);
  bed_.AddHidraw(bed_.AddUsbDevice(OTHER), OTHER, 0, "hidraw2", PLAIN_DESCRIPTOR);
  // Enumerates during the call, as the new node is offered at once, while the change callback is
  // only posted to the loop.
  controller_->DeviceChange();
  EXPECT_EQ(changes_, 0);
  EXPECT_EQ(Offered().size(), 4u);
  // umockdev may announce the new device as well; at least the call's own change arrives.
  ASSERT_TRUE(Wait([&] { return changes_ >= 1; }));
}

}  // namespace
}  // namespace r36

#include "platform/linux/hidraw_controller.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <string>

#include "platform/linux/hidraw_io.h"
#include "platform/linux/hidraw_reports.h"

namespace r36 {

namespace {

// Reports taken from one node per wake-up, so that one busy device cannot hold the loop.
constexpr std::size_t MAX_REPORTS_PER_WAKE = 64;
// The kernel's largest HID report.
constexpr std::size_t MAX_REPORT_BYTES = 16384;

}  // namespace

HidrawController::HidrawController(Host& host) : host_(host), udev_(udev_new()) {
  if (!udev_) return;
  // The monitor starts before the enumeration so that no arrival falls between them.
  monitor_ = std::make_unique<UdevMonitor>(*udev_);
  if (monitor_->Fd() >= 0) monitorWatch_ = host_.watchFd(monitor_->Fd(), [this] { OnMonitorReadable(); });
  Enumerate();
}

HidrawController::~HidrawController() {
  for (const auto& node : nodes_) CloseNode(*node);
  if (monitorWatch_ != 0) host_.unwatchFd(monitorWatch_);
}

void HidrawController::DeviceChange() {
  Enumerate();
  PostDeviceChange();
}

void HidrawController::Enumerate() {
  if (!udev_) return;
  std::set<std::string> listed;
  for (HidrawNodeRecord& record : EnumerateHidrawNodes(*udev_)) {
    listed.insert(record.SysPath);
    const auto known = std::find_if(nodes_.begin(), nodes_.end(),
                                    [&](const auto& node) { return node->Record.SysPath == record.SysPath; });
    if (known == nodes_.end()) {
      AddNode(std::move(record));
    } else if ((*known)->Present && (*known)->Fd < 0) {
      // Permissions change without the node coming again (a seat's user changes).
      (*known)->Record.AccessErrno = record.AccessErrno;
    }
  }
  // A node whose device has gone stays known while udev still lists it, so that it does
  // not come back as a new arrival before udev announces its removal.
  const auto known = nodes_;
  for (const auto& node : known)
    if (listed.count(node->Record.SysPath) == 0) DropNode(node);
}

void HidrawController::AddNode(HidrawNodeRecord record) {
  auto node = std::make_shared<HidrawNode>();
  auto collections = ParseReportDescriptor(record.ReportDescriptor);
  if (record.ReportDescriptor.empty())
    node->DescriptorError = "not readable";
  else if (!collections)
    node->DescriptorError = collections.ErrorText();
  else
    node->Collections = std::move(collections).Value();
  node->Record = std::move(record);
  nodes_.push_back(node);
  // A node whose collections are unknown is still shown, as one device without caps.
  const std::size_t count = std::max<std::size_t>(node->Collections.size(), 1);
  for (std::size_t i = 0; i < count; ++i) devices_.push_back(std::make_shared<HidrawDevice>(*this, node, i));
}

void HidrawController::DropNode(const std::shared_ptr<HidrawNode>& node) {
  node->Present = false;
  CloseNode(*node);
  std::erase_if(devices_, [&](const auto& device) { return device->node_ == node && !device->checkedOut_; });
  std::erase(nodes_, node);
}

bool HidrawController::Offerable(const HidrawDevice& device) const {
  if (!device.node_->Present || device.checkedOut_) return false;
  return std::any_of(devices_.begin(), devices_.end(), [&](const auto& own) { return own.get() == &device; });
}

HidDevice* HidrawController::CheckOutByCallback(const std::function<bool(HidDevice&)>& predicate) {
  // Over a copy: the predicate may enumerate again or check devices out through nested calls.
  const auto offered = devices_;
  for (const auto& device : offered) {
    if (!Offerable(*device) || !predicate(*device)) continue;
    if (!Offerable(*device) || !OpenNode(device->node_)) continue;
    device->checkedOut_ = true;
    return device.get();
  }
  return nullptr;
}

void HidrawController::CheckIn(HidDevice*& device) {
  const auto own = std::find_if(devices_.begin(), devices_.end(), [&](const auto& d) { return d.get() == device; });
  device = nullptr;
  if (own == devices_.end() || !(*own)->checkedOut_) return;
  const std::shared_ptr<HidrawDevice> checkedIn = *own;
  checkedIn->checkedOut_ = false;
  HidrawNode& node = *checkedIn->node_;
  if (node.Users > 0 && --node.Users == 0) CloseNode(node);
  if (!node.Present) std::erase(devices_, checkedIn);
}

bool HidrawController::OpenNode(const std::shared_ptr<HidrawNode>& node) {
  if (node->Fd < 0) {
    const int fd = ::open(node->Record.Node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      node->Record.AccessErrno = errno;
      return false;
    }
    node->Record.AccessErrno = 0;
    node->Fd = fd;
    node->Watch = host_.watchFd(fd, [this, weak = std::weak_ptr<HidrawNode>(node)] {
      if (const auto watched = weak.lock()) OnNodeReadable(watched);
    });
  }
  ++node->Users;
  return true;
}

void HidrawController::CloseNode(HidrawNode& node) {
  if (node.Fd < 0) return;
  host_.unwatchFd(node.Watch);
  ::close(node.Fd);
  node.Fd = -1;
  node.Watch = 0;
}

void HidrawController::OnNodeReadable(const std::shared_ptr<HidrawNode>& node) {
  if (node->Fd < 0) return;
  const PendingReports pending = ReadPendingReports(node->Fd, MAX_REPORTS_PER_WAKE, MAX_REPORT_BYTES);
  // A handler may replace the callback while it runs.
  const auto onData = OnDeviceData;
  for (const auto& raw : pending.Reports) {
    const auto routed = RouteInputReport(node->Collections, raw);
    if (!routed) continue;
    // Checked again for every report: a handler may check devices in or out.
    const auto device = CheckedOutDevice(*node, routed->Collection);
    if (device && node->Present && onData) onData(*device, routed->ReportId, routed->Data);
  }
  if (pending.Gone) NodeGone(node);
}

std::shared_ptr<HidrawDevice> HidrawController::CheckedOutDevice(const HidrawNode& node, std::size_t collection) const {
  for (const auto& device : devices_)
    if (device->node_.get() == &node && device->collection_ == collection && device->checkedOut_) return device;
  return nullptr;
}

void HidrawController::NodeGone(const std::shared_ptr<HidrawNode>& node) {
  if (!node->Present) return;
  node->Present = false;
  CloseNode(*node);
  PostDeviceChange();
}

void HidrawController::OnMonitorReadable() {
  if (!monitor_->Drain()) return;
  Enumerate();
  PostDeviceChange();
}

std::vector<HidNodeInfo> HidrawController::Nodes() const {
  std::vector<HidNodeInfo> nodes;
  for (const auto& node : nodes_) {
    if (!node->Present) continue;
    const HidrawNodeRecord& record = node->Record;
    nodes.push_back(HidNodeInfo{record.Node, record.Attributes, record.ProductName, node->Collections,
                                record.AccessErrno, record.BusNumber, node->DescriptorError});
  }
  return nodes;
}

void HidrawController::PostDeviceChange() {
  host_.post([this, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.expired() || !OnDeviceChange) return;
    // A copy: the handler may replace the callback while it runs.
    const auto onChange = OnDeviceChange;
    onChange();
  });
}

}  // namespace r36

#pragma once
// HidController over the kernel's hidraw nodes, found through libudev. Each top-level
// application collection of a node is one device, as Windows presents them. Nothing runs
// on another thread: the fds of checked-out nodes and the udev monitor are watched on the
// Host, and input reports, removals and arrivals are handled in its loop. OnDeviceChange
// is always posted, never called from inside the call that noticed the change.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/host.h"
#include "device/hid.h"
#include "platform/linux/hidraw_device.h"
#include "platform/linux/hidraw_listing.h"
#include "platform/linux/hidraw_node.h"
#include "platform/linux/udev_hidraw.h"

namespace r36 {

class HidrawController : public HidController {
 public:
  // Enumerates the nodes at once (without firing OnDeviceChange) and starts watching udev.
  explicit HidrawController(Host& host);
  ~HidrawController() override;
  HidrawController(const HidrawController&) = delete;
  HidrawController& operator=(const HidrawController&) = delete;

  void DeviceChange() override;
  // A device the predicate takes is checked out when its node can be opened; otherwise
  // the reason is kept (Nodes() shows it) and the following devices are offered.
  HidDevice* CheckOutByCallback(const std::function<bool(HidDevice&)>& predicate) override;
  void CheckIn(HidDevice*& device) override;

  // The nodes present, as last enumerated.
  std::vector<HidNodeInfo> Nodes() const;
  // False when udev could not be reached; then only DeviceChange() finds changes.
  bool Monitoring() const { return monitorWatch_ != 0; }

 private:
  friend class HidrawDevice;

  void Enumerate();
  void AddNode(HidrawNodeRecord record);
  // The node left udev's list: forget it, keeping the checked-out devices until check-in.
  void DropNode(const std::shared_ptr<HidrawNode>& node);
  bool Offerable(const HidrawDevice& device) const;
  bool OpenNode(const std::shared_ptr<HidrawNode>& node);
  void CloseNode(HidrawNode& node);
  void OnNodeReadable(const std::shared_ptr<HidrawNode>& node);
  void OnMonitorReadable();
  // The node's fd reported that the device has gone.
  void NodeGone(const std::shared_ptr<HidrawNode>& node);
  std::shared_ptr<HidrawDevice> CheckedOutDevice(const HidrawNode& node, std::size_t collection) const;
  void PostDeviceChange();

  Host& host_;
  UdevContext udev_;
  std::unique_ptr<UdevMonitor> monitor_;
  WatchId monitorWatch_ = 0;
  std::vector<std::shared_ptr<HidrawNode>> nodes_;
  // Shared so that a device stays alive while a predicate or a data handler uses it, even
  // when a nested call drops it from the list.
  std::vector<std::shared_ptr<HidrawDevice>> devices_;
  // Posted calls cannot be withdrawn; they check that the controller still exists.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace r36

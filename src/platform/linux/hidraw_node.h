#pragma once
// One hidraw node as the controller keeps it: what enumeration found, its top-level
// collections, and the fd that the checked-out devices of its collections share.

#include <string>
#include <vector>

#include "base/host.h"
#include "device/hid_report_descriptor.h"
#include "platform/linux/udev_hidraw.h"

namespace r36 {

struct HidrawNode {
  HidrawNodeRecord Record;
  std::vector<HidCollectionCaps> Collections;
  std::string DescriptorError;
  // Cleared when the node is removed or its fd reports that the device has gone.
  bool Present = true;
  int Fd = -1;
  WatchId Watch = 0;
  // Checked-out devices of this node; the fd is open while there are any.
  int Users = 0;
};

}  // namespace r36

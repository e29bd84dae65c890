#include "tray/unconfigured_notice.h"

#include <algorithm>

namespace r36 {

UnconfiguredNotice::UnconfiguredNotice(HidController& controller, const HidrawController* hidraw,
                                       const DeviceIdsRegistry& ids, std::function<void(const std::string&)> say)
    : controller_(controller), hidraw_(hidraw), ids_(ids), say_(std::move(say)) {}

std::vector<UnconfiguredDevice> UnconfiguredNotice::Find() const {
  // Without hidraw (the virtual keyboard), the controller's own devices are searched; otherwise
  // every hidraw node is judged by its vendor and product ids and its collections.
  if (hidraw_ == nullptr) return FindUnconfigured(controller_, ids_);
  std::vector<UnconfiguredDevice> found;
  for (const HidNodeInfo& node : hidraw_->Nodes())
    AddUnconfigured(found, {node.Attributes.VendorId, node.Attributes.ProductId}, node.Collections, ids_);
  return found;
}

void UnconfiguredNotice::Check() {
  // set::insert reports whether the id was new, so a device still present at later checks is said
  // only at the first one.
  for (const UnconfiguredDevice& device : Find())
    if (said_.insert(device.Id).second) say_(UnconfiguredHint(device));
}

}  // namespace r36

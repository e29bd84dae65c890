/*
 * Stores up to DEVICE_MAX_COUNT owned device objects in a fixed array whose first count_ slots are
 * filled. Create refills it from a vector after Clear has emptied it. Lookups and the Any queries
 * read only the filled slots.
 */
#include "device/device_table.h"

#include <algorithm>
#include <utility>

namespace r36 {

Status DeviceTable::Create(std::vector<std::unique_ptr<TClassDevice>> devices, bool demoMode) {
  // Clearing first means every failing check below leaves an empty table, not the previous
  // devices.
  Clear();
  if (devices.size() > static_cast<std::size_t>(DEVICE_MAX_COUNT)) {
    return Error{"deviceMaxCount > DEVICE_MAX_COUNT!!"};
  }
  if (devices.empty()) return Error{"deviceMaxCount <= 0"};
  if (std::any_of(devices.begin(), devices.end(), [](const auto& device) { return device == nullptr; })) {
    return Error{"device object missing"};
  }
  for (auto& device : devices) {
    if (demoMode) device->DemoMode = true;
    devices_[static_cast<std::size_t>(count_++)] = std::move(device);
  }
  return {};
}

void DeviceTable::Clear() {
  for (auto& device : devices_) device.reset();
  count_ = 0;
}

TClassDevice* DeviceTable::DeviceAt(int index) const {
  if (index < 0 || index >= count_) return nullptr;
  return devices_[static_cast<std::size_t>(index)].get();
}

int DeviceTable::IndexOf(const TClassDevice* device) const {
  if (device == nullptr) return -1;
  for (int i = 0; i < count_; ++i) {
    if (devices_[static_cast<std::size_t>(i)].get() == device) return i;
  }
  return -1;
}

bool DeviceTable::AnyAvailable() const {
  for (int i = 0; i < count_; ++i) {
    // DeviceAt never answers null here, since i is below count_ and Create refuses null objects.
    if (DeviceAt(i)->IsAvailable(false)) return true;
  }
  return false;
}

bool DeviceTable::AnyAlive() const {
  for (int i = 0; i < count_; ++i) {
    if (DeviceAt(i)->IsAlive()) return true;
  }
  return false;
}

}  // namespace r36

#pragma once
// The table of device objects the main window drives, in creation order, and the index of
// the device whose pages are shown. The table owns the objects.

#include <array>
#include <memory>
#include <vector>

#include "base/result.h"
#include "device/class_device.h"

namespace r36 {

inline constexpr int DEVICE_MAX_COUNT = 32;

class DeviceTable {
 public:
  DeviceTable() = default;
  DeviceTable(const DeviceTable&) = delete;
  DeviceTable& operator=(const DeviceTable&) = delete;

  // Replaces the table's objects by `devices`, in order. More than DEVICE_MAX_COUNT objects,
  // none, or a missing one fail with a plain message and leave the table empty. With
  // `demoMode` every device is switched into demo mode.
  Status Create(std::vector<std::unique_ptr<TClassDevice>> devices, bool demoMode);
  // Destroys every device object; the count becomes 0.
  void Clear();

  int DeviceCount() const { return count_; }
  // The device at `index`, null outside 0..DeviceCount()-1.
  TClassDevice* DeviceAt(int index) const;
  // The device at CurrentDevice, null when CurrentDevice is outside the table.
  TClassDevice* CurrentDeviceObject() const { return DeviceAt(CurrentDevice); }
  // Position of `device` in the table, -1 when it is not in it.
  int IndexOf(const TClassDevice* device) const;

  // At least one device answers IsAvailable(false).
  bool AnyAvailable() const;
  // At least one device answers IsAlive().
  bool AnyAlive() const;

  // Index of the device whose pages are shown.
  int CurrentDevice = 0;

 private:
  std::array<std::unique_ptr<TClassDevice>, DEVICE_MAX_COUNT> devices_;
  int count_ = 0;
};

}  // namespace r36

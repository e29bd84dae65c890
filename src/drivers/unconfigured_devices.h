#pragma once
// Devices that look like one of ours by their collections but report ids that neither the
// build nor an ids file gives: they are not used, only named with the command that adds
// their ids.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/device_ids.h"
#include "device/hid.h"
#include "device/hid_report_descriptor.h"
#include "drivers/ids_files.h"

namespace r36 {

struct UnconfiguredDevice {
  std::string ClassName;
  std::string ProductName;
  UsbId Id;

  bool operator==(const UnconfiguredDevice&) const = default;
};

// The device at `id` with `collections`, when a class has one of its collections and no
// class knows its ids.
std::optional<UnconfiguredDevice> RecogniseUnconfigured(UsbId id, std::span<const HidCollectionCaps> collections,
                                                        const DeviceIdsRegistry& ids);

// Adds the device at `id` to `found` when it is such a device and not there yet.
void AddUnconfigured(std::vector<UnconfiguredDevice>& found, UsbId id, std::span<const HidCollectionCaps> collections,
                     const DeviceIdsRegistry& ids);

// Every such device among the controller's free devices, each ids once; none is taken.
std::vector<UnconfiguredDevice> FindUnconfigured(HidController& controller, const DeviceIdsRegistry& ids);

// "r36ctl device add 3151:4011"
std::string AddCommandFor(const UnconfiguredDevice& device);
// "An R36 Plus-like keyboard at 3151:4011 is not configured; 'r36ctl device add 3151:4011' uses it."
std::string UnconfiguredHint(const UnconfiguredDevice& device);

}  // namespace r36

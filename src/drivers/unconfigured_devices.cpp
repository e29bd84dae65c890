/*
 * Finds plugged-in devices that one of the device classes recognises by a collection even though
 * the ids registry gives them no keyboard class, and turns each into a hint with the command that
 * adds its ids. FindUnconfigured builds one collection's caps for each plugged-in device and
 * passes them to AddUnconfigured. AddUnconfigured asks RecogniseUnconfigured for a match and adds
 * it only when an equal entry is not already in the list.
 */
#include "drivers/unconfigured_devices.h"

#include <algorithm>

#include "drivers/device_classes.h"

namespace r36 {

std::optional<UnconfiguredDevice> RecogniseUnconfigured(UsbId id, std::span<const HidCollectionCaps> collections,
                                                        const DeviceIdsRegistry& ids) {
  // A device whose ids already map to a class counts as configured and is never reported, whatever
  // its collections.
  if (ids.ClassOfKeyboard(id)) return std::nullopt;
  for (const DeviceClass& deviceClass : DeviceClasses()) {
    // The first class in DeviceClasses order with a matching collection names the device.
    if (std::ranges::any_of(collections, deviceClass.HasCollection))
      return UnconfiguredDevice{std::string(deviceClass.Name), std::string(deviceClass.ProductName), id};
  }
  return std::nullopt;
}

void AddUnconfigured(std::vector<UnconfiguredDevice>& found, UsbId id, std::span<const HidCollectionCaps> collections,
                     const DeviceIdsRegistry& ids) {
  const auto recognised = RecogniseUnconfigured(id, collections, ids);
  // Equality covers class, product name and ids, so the same keyboard seen through several devices
  // appears once.
  if (recognised && std::ranges::find(found, *recognised) == found.end()) found.push_back(*recognised);
}

std::vector<UnconfiguredDevice> FindUnconfigured(HidController& controller, const DeviceIdsRegistry& ids) {
  std::vector<UnconfiguredDevice> found;
  controller.CheckOutByCallback([&](HidDevice& device) {
    if (!device.PluggedIn()) return false;
    const HidAttributes attributes = device.Attributes();
    const HidCollectionCaps collection = CollectionCapsOf(device);
    AddUnconfigured(found, {attributes.VendorId, attributes.ProductId}, {&collection, 1}, ids);
    return false;
  });
  return found;
}

std::string AddCommandFor(const UnconfiguredDevice& device) {
  // The first class's name is left out of the command; any other class adds a --class option.
  const std::string classOption =
      device.ClassName == DeviceClasses().front().Name ? "" : " --class " + device.ClassName;
  return "r36ctl device add " + UsbIdText(device.Id) + classOption;
}

std::string UnconfiguredHint(const UnconfiguredDevice& device) {
  return "An " + device.ProductName + "-like keyboard at " + UsbIdText(device.Id) + " is not configured; '" +
         AddCommandFor(device) + "' uses it.";
}

}  // namespace r36

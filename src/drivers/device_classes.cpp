/*
 * Holds the build's table of device classes and builds two things from it: the ids registry and
 * the device objects. LoadDeviceIds seeds a DeviceIdsRegistry with each row's built-in ids before
 * any file is read, so file lines are checked against the build's ids. CreateDevices then
 * constructs one object per row through its Create pointer and gives it the registry's ids for
 * that class, so it needs a registry from LoadDeviceIds.
 */
#include "drivers/device_classes.h"

#include <array>

#include "device/usb_ids.h"
#include "drivers/r36/keyboard_r36.h"
#include "drivers/r36/r36_collections.h"

namespace r36 {
namespace {

// One instantiation per driver gives the table a plain function pointer that constructs that
// driver with the shared services.
template <class Device>
std::unique_ptr<TClassDevice> Create(Host& host, HidController& controller, MainWindowServices& window,
                                     const std::filesystem::path& configFolder) {
  return std::make_unique<Device>(host, controller, window, configFolder);
}

constexpr std::array<DeviceClass, 1> DEVICE_CLASSES = {{
    {"R36",
     "R36 Plus",
     &Create<TClassDeviceR36>,
     {R36_VID, R36_PID},
     &HasR36Collection,
     TClassDeviceR36::PAGE_SKIN_FILE},
}};

}  // namespace

std::span<const DeviceClass> DeviceClasses() { return DEVICE_CLASSES; }

DeviceIdsRegistry LoadDeviceIds(std::span<const std::filesystem::path> files, std::vector<std::string>& refused) {
  std::vector<std::pair<std::string, DeviceIds>> builtIn;
  for (const DeviceClass& deviceClass : DEVICE_CLASSES)
    builtIn.emplace_back(std::string(deviceClass.Name), BuildDeviceIds(deviceClass.BuiltInIds));
  DeviceIdsRegistry registry(std::move(builtIn));
  for (const std::filesystem::path& file : files)
    for (std::string& line : registry.AddFile(file)) refused.push_back(std::move(line));
  return registry;
}

std::vector<std::unique_ptr<TClassDevice>> CreateDevices(Host& host, HidController& controller,
                                                         MainWindowServices& window,
                                                         const std::filesystem::path& configFolder,
                                                         const DeviceIdsRegistry& ids) {
  std::vector<std::unique_ptr<TClassDevice>> devices;
  for (const DeviceClass& deviceClass : DEVICE_CLASSES) {
    devices.push_back(deviceClass.Create(host, controller, window, configFolder));
    // When Find answers null, the new object keeps whatever Ids it had after construction.
    if (const DeviceIds* classIds = ids.Find(deviceClass.Name)) devices.back()->Ids = *classIds;
  }
  return devices;
}

}  // namespace r36

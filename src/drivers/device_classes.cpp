#include "drivers/device_classes.h"

#include <array>

#include "drivers/r36/keyboard_r36.h"

namespace r36 {
namespace {

template <class Device>
std::unique_ptr<TClassDevice> Create(Host& host, HidController& controller, MainWindowServices& window,
                                     const std::filesystem::path& configFolder) {
  return std::make_unique<Device>(host, controller, window, configFolder);
}

constexpr std::array<DeviceClass, 1> DEVICE_CLASSES = {{
    {"R36", &Create<TClassDeviceR36>},
}};

}  // namespace

std::span<const DeviceClass> DeviceClasses() { return DEVICE_CLASSES; }

std::vector<std::unique_ptr<TClassDevice>> CreateDevices(Host& host, HidController& controller,
                                                         MainWindowServices& window,
                                                         const std::filesystem::path& configFolder) {
  std::vector<std::unique_ptr<TClassDevice>> devices;
  for (const DeviceClass& deviceClass : DEVICE_CLASSES) {
    devices.push_back(deviceClass.Create(host, controller, window, configFolder));
  }
  return devices;
}

}  // namespace r36

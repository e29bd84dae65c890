#pragma once
// The device classes of this build, one row per driver folder. The tray program and
// r36ctl create their device objects from this table, so a new driver is added here once.

#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "base/host.h"
#include "device/class_device.h"
#include "device/hid.h"
#include "device/main_window_services.h"

namespace r36 {

struct DeviceClass {
  std::string_view Name;
  std::unique_ptr<TClassDevice> (*Create)(Host& host, HidController& controller, MainWindowServices& window,
                                          const std::filesystem::path& configFolder);
};

std::span<const DeviceClass> DeviceClasses();

// One object of every class, in the table's order (the order of the device table).
std::vector<std::unique_ptr<TClassDevice>> CreateDevices(Host& host, HidController& controller,
                                                         MainWindowServices& window,
                                                         const std::filesystem::path& configFolder);

}  // namespace r36

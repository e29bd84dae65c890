#pragma once
// The device classes of this build, one row per driver folder. The tray program and
// r36ctl create their device objects from this table, so a new driver is added here once.

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/host.h"
#include "device/class_device.h"
#include "device/hid.h"
#include "device/hid_report_descriptor.h"
#include "device/main_window_services.h"
#include "drivers/ids_files.h"

namespace r36 {

struct DeviceClass {
  std::string_view Name;
  // What the user calls such a device, in the hint for one under unknown ids.
  std::string_view ProductName;
  std::unique_ptr<TClassDevice> (*Create)(Host& host, HidController& controller, MainWindowServices& window,
                                          const std::filesystem::path& configFolder);
  // The build's ids of its keyboards.
  UsbId BuiltInIds;
  // Its collection, recognised whatever ids the device reports.
  bool (*HasCollection)(const HidCollectionCaps& caps);
  // The skin file of its page in the skins folder, which a start builds.
  std::string_view PageSkinFile;
};

std::span<const DeviceClass> DeviceClasses();

// Every class with the build's ids, then the ids files in `files`, in order; each line a
// file refuses is added to `refused` with its file and line.
DeviceIdsRegistry LoadDeviceIds(std::span<const std::filesystem::path> files, std::vector<std::string>& refused);

// One object of every class, in the table's order (the order of the device table), each
// answering to the ids `ids` gives its class.
std::vector<std::unique_ptr<TClassDevice>> CreateDevices(Host& host, HidController& controller,
                                                         MainWindowServices& window,
                                                         const std::filesystem::path& configFolder,
                                                         const DeviceIdsRegistry& ids);

}  // namespace r36

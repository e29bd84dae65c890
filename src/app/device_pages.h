#pragma once
// Which device the main window shows: choosing it (in turn or from its menu), its page
// buttons and pages, and the texts about it (name, versions, picture).

#include <functional>
#include <string>

#include "app/main_screen.h"
#include "app/main_window_setup.h"
#include "app/window_firmware_ui.h"
#include "device/device_table.h"

namespace r36 {

class DevicePages {
 public:
  // `deviceShown` runs whenever a device is selected, before its page is shown.
  DevicePages(DeviceTable& devices, MainScreen& screen, WindowFirmwareUi& firmware, const MainWindowSetup& setup,
              std::function<void()> deviceShown);

  // Shows device `index` when it is available: its page buttons and page when it is another
  // device than the shown one (or `force`), and its texts.
  bool SelectDevice(int index, bool force);
  bool NextDevice();
  bool PreviousDevice();
  // The device menu at its control.
  void PopupDeviceMenu();
  void RebuildPageButtons();
  // A negative index shows the page the device asked for, else the one it shows.
  void ShowDevicePage(int index);
  void RefreshDeviceInfo();
  // Firmware text of the device info: "1.53", "12.34", "---" or "(Virtual Device)".
  std::u16string FirmwareText() const;

 private:
  DeviceTable& devices_;
  MainScreen& screen_;
  WindowFirmwareUi& firmware_;
  const MainWindowSetup& setup_;
  std::function<void()> deviceShown_;
};

}  // namespace r36
